#!/usr/bin/env bash
# SIGTERM and SIGHUP end the real program as Quit does: its status file and
# the shell's start-up directory go, and it ends by the signal. A status file
# left behind by an instance that was killed is taken again; one that a
# running instance holds is not.
. "$(dirname "$0")/lib/offscreen.sh"
mkdir -p "$work/tmp"
printf 'PS1="sig$ "\n' >"$work/home/.bash_profile"
echo "left by a killed instance" >"$work/home/.plexa-status0"

start_app() {
  (cd "$work/start" && exec env HOME="$work/home" TMPDIR="$work/tmp" LOGNAME=tester SHELL=/bin/bash \
    PLEXA_HOME="$work" QT_QPA_PLATFORM=offscreen "$bin" >>"$work/app.log" 2>&1) &
  apps+=($!)
}
wait_for() {   # a test command, then up to 20 s
  for _ in $(seq 1 200); do eval "$1" && return 0; sleep 0.1; done
  return 1
}
shell_dirs() { find "$work/tmp" -maxdepth 1 -name 'plexa-shell-*' | wc -l; }

start_app
first=${apps[0]}
check "the killed instance's status file is taken again" \
  "wait_for 'grep -q ^P: $work/home/.plexa-status0 2>/dev/null'"
start_app
second=${apps[1]}
check "a second instance takes the next name" \
  "wait_for 'grep -q ^P: $work/home/.plexa-status1 2>/dev/null'"
check "each instance has its shell's start-up directory" "[ \$(shell_dirs) = 2 ]"

kill -TERM "$first"
wait "$first"
rc=$?
check "SIGTERM ends the program by that signal (status $rc)" "[ $rc = 143 ]"
check "its status file is gone" "[ ! -e $work/home/.plexa-status0 ]"
check "the other instance's status file stays" "[ -e $work/home/.plexa-status1 ]"
check "one shell start-up directory is left" "[ \$(shell_dirs) = 1 ]"

kill -HUP "$second"
wait "$second"
rc=$?
check "SIGHUP ends the program by that signal (status $rc)" "[ $rc = 129 ]"
check "no status file is left" "[ -z \"\$(ls $work/home | grep plexa-status)\" ]"
check "no shell start-up directory is left" "[ \$(shell_dirs) = 0 ]"
finish
