#!/usr/bin/env bash
# Accented letters typed with dead keys on a layout that has them (us, variant
# intl) reach the shell in the terminal pane as
# UTF-8, under bash and tcsh, with the program started without any locale
# setting: the program under its own Xvfb, the keys pressed with xdotool as a
# keyboard would send them, composed by Qt's X input context.
set -u
bin=$(readlink -f "$1")
artifacts=${2:-/tmp}
mkdir -p "$artifacts"
. "$(dirname "$0")/lib/x_session.sh" setxkbmap
start_x
# The layout with dead keys: ' is dead acute, " dead diaeresis, ~ dead tilde.
if ! setxkbmap -layout us -variant intl 2>"$work/xkb.log"; then
  echo "FAIL: setxkbmap"; cat "$work/xkb.log"; exit 1
fi

# What the shell wrote into the file is the word typed, as UTF-8.
expect_typed() {
  local file=$1 what=$2 got
  for i in $(seq 1 300); do [ -s "$file" ] && break; sleep 0.1; done
  got=$(cat "$file" 2>/dev/null)
  if [ "$got" = "café-ü-ñ" ]; then
    echo "ok: $shell: $what café-ü-ñ in the shell"
  else
    echo "FAIL: $shell: $what, the shell got '$got' (bytes: $(printf %s "$got" | od -An -tx1))"
    status=1
  fi
}

# The program started bare of any locale setting, as a session may start
# it: the shell it runs must still read UTF-8.
run_with() {
  local shell=$1
  local home="$work/home-${shell##*/}" start="$work/start-${shell##*/}"
  mkdir -p "$home" "$start"
  printf 'PS1="e2e$ "\n' >"$home/.bash_profile"
  unset QT_QPA_PLATFORM
  (cd "$start" && env -u LANG -u LC_ALL -u LC_CTYPE HOME="$home" LOGNAME=tester \
    SHELL="$shell" PLEXA_HOME="$work" QT_QPA_PLATFORM=xcb "$bin" >"$work/app.log" 2>&1) &
  app=$!

  if ! find_base_window; then status=1; return; fi
  sleep 1
  xdotool mousemove --window "$win" 300 300 click 1
  sleep 0.5

  # Keys by their keysyms: a dead key, then the letter it composes with.
  press() { xdotool key --delay 40 "$@"; }
  type_word() { xdotool type --delay 20 "$1"; }
  type_word "echo caf"
  press dead_acute e
  type_word "-"
  press dead_diaeresis u
  type_word "-"
  press dead_tilde n
  type_word " > $start/typed.txt"
  press Return
  expect_typed "$start/typed.txt" "dead keys composed"

  # (Letters on keys of their own reach the shell as the Qt key table test
  # shows offscreen; typed here, xdotool binds a spare keycode to each for a
  # moment, and a busy machine can read the key after the binding is gone.)
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
  # The next run must not find this one's window.
  for i in $(seq 1 50); do
    [ -z "$(xdotool search --name "Plexa Command Tool" 2>/dev/null)" ] && break
    sleep 0.1
  done
}

status=0
for shell in /bin/bash /usr/bin/tcsh; do
  run_with "$shell"
done
import -window root "$artifacts/dead_keys.png" 2>/dev/null || true
exit $status
