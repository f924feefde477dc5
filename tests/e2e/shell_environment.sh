#!/usr/bin/env bash
# What the program sets in its own environment for Qt stays its own: the
# shell (and so every program run from it) sees the user's environment, a
# setting the user made included.
. "$(dirname "$0")/lib/offscreen.sh"
run() {   # NAME [VAR=VALUE...]: the shell's environment into $work/NAME.env
  local name=$1 app
  shift
  printf 'env >%s.tmp; mv %s.tmp %s\n' "$work/$name" "$work/$name" "$work/$name.env" \
    >"$work/home/.bash_profile"
  (cd "$work/start" && exec env "$@" HOME="$work/home" LOGNAME=tester SHELL=/bin/bash \
    PLEXA_HOME="$work" QT_QPA_PLATFORM=offscreen "$bin" >>"$work/app.log" 2>&1) &
  app=$!
  apps=("$app")
  for _ in $(seq 1 200); do [ -e "$work/$name.env" ] && break; sleep 0.1; done
  kill -TERM "$app"
  wait "$app" 2>/dev/null
  apps=()
}

run plain -u QT_XCB_GL_INTEGRATION
check "the shell started" "[ -s $work/plain.env ]"
check "the shell does not get the program's own Qt setting" \
  "! grep -q '^QT_XCB_GL_INTEGRATION=' $work/plain.env"
run users QT_XCB_GL_INTEGRATION=xcb_egl
check "a setting of the user's own reaches the shell" \
  "grep -qx 'QT_XCB_GL_INTEGRATION=xcb_egl' $work/users.env"
finish
