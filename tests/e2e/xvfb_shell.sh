#!/usr/bin/env bash
# The real program under its own Xvfb: keystrokes typed with xdotool into the
# terminal pane make the real shell create a file; a selection made in the
# pane reaches the X primary selection; a screenshot is kept as an artifact.
set -u
bin=$(readlink -f "$1")
artifacts=${2:-/tmp}
mkdir -p "$artifacts"
. "$(dirname "$0")/lib/x_session.sh" xclip
start_x

mkdir -p "$work/home" "$work/start"
printf 'PS1="e2e$ "\n' >"$work/home/.bash_profile"
unset QT_QPA_PLATFORM
(cd "$work/start" && env HOME="$work/home" LOGNAME=tester SHELL=/bin/bash PLEXA_HOME="$work" \
  QT_QPA_PLATFORM=xcb "$bin" >"$work/app.log" 2>&1) &
app=$!

find_base_window || exit 1

# Click into the terminal pane (right of the icon column, below the top panel).
sleep 1
xdotool mousemove --window "$win" 300 300 click 1
sleep 0.5
xdotool type --delay 20 "touch $work/start/made-by-keys"
xdotool key Return
for i in $(seq 1 100); do
  [ -e "$work/start/made-by-keys" ] && break
  sleep 0.1
done
status=0
if [ -e "$work/start/made-by-keys" ]; then
  echo "ok: the shell ran the typed command"
else
  echo "FAIL: typed command did not run"; status=1
fi

# A double click on a word of the pane's top row makes it the primary selection.
xdotool type --delay 20 "clear; echo selectme"
xdotool key Return
sleep 1
xdotool mousemove --window "$win" 70 118 click --repeat 2 --delay 80 1
sleep 0.5
sel=$(timeout 5 xclip -o -selection primary 2>/dev/null)
if [ "$sel" = "selectme" ]; then
  echo "ok: the selected word is the primary selection"
else
  echo "FAIL: primary selection is '$sel'"; status=1
fi
# vim runs on the alternate screen and gives the screen back when it ends.
xdotool type --delay 20 "vim -u NONE $work/start/v.txt"
xdotool key Return
sleep 1.5
xdotool type --delay 20 "ihello from vim"
xdotool key Escape
xdotool type --delay 20 ":wq"
xdotool key Return
for i in $(seq 1 50); do [ -s "$work/start/v.txt" ] && break; sleep 0.1; done
if [ "$(cat "$work/start/v.txt" 2>/dev/null)" = "hello from vim" ]; then
  echo "ok: vim edited a file"
else
  echo "FAIL: vim did not write the file"; status=1
fi
# Output that once crashed the program, shown with cat: the program lives
# on and its shell still runs what is typed. (A report the output asked for
# reaches the shell as input, as in any terminal; Ctrl-C drops it.)
cp "$(dirname "$0")/../data/term/hostile.rec" "$work/start/hostile.rec"
xdotool type --delay 20 "cat $work/start/hostile.rec; touch $work/start/after-cat"
xdotool key Return
for i in $(seq 1 100); do [ -e "$work/start/after-cat" ] && break; sleep 0.1; done
sleep 0.5
xdotool key ctrl+c
xdotool type --delay 20 "touch $work/start/still-typing"
xdotool key Return
for i in $(seq 1 100); do [ -e "$work/start/still-typing" ] && break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null && [ -e "$work/start/after-cat" ] && [ -e "$work/start/still-typing" ]; then
  echo "ok: the program lives after hostile output and a resize"
else
  echo "FAIL: the program did not survive hostile output"; ls "$work/start"; kill -0 "$app" && echo "(still running)"; cat "$work/app.log"; status=1
fi
import -window root "$artifacts/base_window.png" 2>/dev/null || true
[ -s "$artifacts/base_window.png" ] && echo "screenshot: $artifacts/base_window.png"
exit $status
