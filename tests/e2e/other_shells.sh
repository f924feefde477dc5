#!/usr/bin/env bash
# A login shell we write no start-up files for (sh), and bash when its
# start-up files cannot be written (no usable TMPDIR), still start in the
# pane: the shell runs its own login profile and the program keeps running
# until it is told to end.
. "$(dirname "$0")/lib/offscreen.sh"
# NAME SHELL [VAR=VALUE...]: the program with that login shell; the shell's
# profile leaves its environment in $work/NAME.env.
run() {
  local name=$1 shell=$2 app rc
  shift 2
  printf 'env >%s.tmp; mv %s.tmp %s\n' "$work/$name" "$work/$name" "$work/$name.env" \
    | tee "$work/home/.profile" >"$work/home/.bash_profile"
  (cd "$work/start" && exec env "$@" HOME="$work/home" LOGNAME=tester SHELL="$shell" \
    PLEXA_HOME="$work" QT_QPA_PLATFORM=offscreen "$bin" >>"$work/app.log" 2>&1) &
  app=$!
  apps=("$app")
  for _ in $(seq 1 200); do
    [ -e "$work/$name.env" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  check "$name: the shell ran its login profile" "[ -s $work/$name.env ]"
  kill -TERM "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  rc=$?
  apps=()
  check "$name: the program ran until SIGTERM ended it (status $rc)" "[ $rc = 143 ]"
}

run sh /bin/sh
run bash-no-tmpdir /bin/bash TMPDIR="$work/missing"
check "no start-up files were made in the missing TMPDIR" "[ ! -e $work/missing ]"
finish
