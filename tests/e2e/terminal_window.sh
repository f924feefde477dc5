#!/usr/bin/env bash
# "plexa -e COMMAND" under its own Xvfb: a window of its own runs the command
# in its pane (it writes a file), stands where -Wp puts it with the size -Ws
# gives, takes the title the command sets, and closes when the command ends,
# with the command's status. The command starts before the window is laid
# out: at the next start with the same options it finds its terminal at the
# pane's size from the start.
set -u
bin=$(readlink -f "$1")
. "$(dirname "$0")/lib/x_session.sh" xwininfo
start_x

# Nothing of the tool's environment: no PLEXA_HOME, no setup file.
unset QT_QPA_PLATFORM PLEXA_HOME
export XDG_CACHE_HOME=$work/cache
(cd "$work" && env -u PLEXA_HOME QT_QPA_PLATFORM=xcb "$bin" -Wp 130 90 -Ws 420 310 -Wx large \
  -WT lucidasans-10 -Wl e2e-terminal -e "printf ok > '$work/out'; read answer; printf '\\033]2;set by the command\\007'; exit 3" \
  >"$work/app.log" 2>&1) &
app=$!

status=0
for i in $(seq 1 200); do [ -s "$work/out" ] && break; sleep 0.1; done
if [ "$(cat "$work/out" 2>/dev/null)" = ok ]; then
  echo "ok: the command ran in the window's pane"
else
  echo "FAIL: the command wrote no file"; cat "$work/app.log"; exit 1
fi

win=""
for i in $(seq 1 100); do
  win=$(xdotool search --name "^e2e-terminal$" 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
if [ -z "$win" ]; then echo "FAIL: no window titled e2e-terminal"; exit 1; fi
geom() { xwininfo -id "$win" | awk -v k="$1" '$0 ~ k {print $NF}'; }
got="$(geom 'Absolute upper-left X') $(geom 'Absolute upper-left Y') $(geom 'Width') $(geom 'Height')"
if [ "$got" = "130 90 420 310" ]; then
  echo "ok: -Wp and -Ws place and size the window"
else
  echo "FAIL: window at x y w h = $got, not 130 90 420 310"; status=1
fi

# The command ends with status 3: the window says so and stays until a key.
xdotool mousemove --window "$win" 50 50 click 1
xdotool key --window "$win" Return
sleep 1
if kill -0 "$app" 2>/dev/null; then
  echo "ok: after a failed command the window waits for a key"
else
  echo "FAIL: the window went at once after a failed command"; status=1
fi
if xdotool search --name "^set by the command$" >/dev/null 2>&1; then
  echo "ok: the command's title (OSC 2) is the window's"
else
  echo "FAIL: the window's title is not the one the command set"; status=1
fi
xdotool key --window "$win" space 2>/dev/null
for i in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
wait "$app"
rc=$?
app=""
if [ $rc -eq 3 ]; then
  echo "ok: the window closed at the key with the command's status"
else
  echo "FAIL: exit status $rc, not 3"; cat "$work/app.log"; status=1
fi

# The size a command reads at its start, against the pane's once the window
# is up (read after a key typed into it); twice with the same options.
sized() {  # NAME: runs the command, leaves NAME.start and NAME.shown
  rm -f "$work/$1.start" "$work/$1.shown"
  env QT_QPA_PLATFORM=xcb "$bin" -Ws 500 380 -Wl "e2e-size-$1" \
    -e "stty size > '$work/$1.start'; read answer; stty size > '$work/$1.shown'" \
    >"$work/app.log" 2>&1 &
  app=$!
  local w="" i
  for i in $(seq 1 100); do
    w=$(xdotool search --onlyvisible --name "^e2e-size-$1$" 2>/dev/null | head -1)
    [ -n "$w" ] && [ -s "$work/$1.start" ] && break
    sleep 0.1
  done
  # A key sent before the window takes keys is lost: sent again until the
  # command has read one.
  for i in $(seq 1 100); do
    [ -n "$w" ] && [ ! -s "$work/$1.shown" ] || break
    xdotool mousemove --window "$w" 50 50 click 1 2>/dev/null
    xdotool key --window "$w" Return 2>/dev/null
    sleep 0.1
  done
  for i in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill "$app" 2>/dev/null
  wait "$app"
  app=""
}
sized first
sized again
shown=$(cat "$work/first.shown" 2>/dev/null)
if [ -z "$shown" ] || [ "$(cat "$work/again.shown" 2>/dev/null)" != "$shown" ]; then
  echo "FAIL: the pane's size was \"$shown\", then \"$(cat "$work/again.shown" 2>/dev/null)\""
  status=1
elif [ "$(cat "$work/again.start" 2>/dev/null)" = "$shown" ]; then
  echo "ok: a command started again reads the pane's size ($shown) at its start"
else
  echo "FAIL: the command read \"$(cat "$work/again.start" 2>/dev/null)\" at its start, the pane is $shown"
  status=1
fi
exit $status
