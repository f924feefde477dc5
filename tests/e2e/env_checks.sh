#!/usr/bin/env bash
# Start-up stops before any window when a required environment value is
# missing: the error goes to standard error in perror form, the status is 1.
set -u
bin=$(readlink -f "$1")
fail=0
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
base=(HOME="$home" LOGNAME=tester SHELL=/bin/bash PLEXA_HOME="$home" QT_QPA_PLATFORM=offscreen)
check() {
  local unset_var=$1 want=$2
  local env_args=()
  for kv in "${base[@]}"; do
    [ "${kv%%=*}" = "$unset_var" ] || env_args+=("$kv")
  done
  err=$(env -i PATH="$PATH" "${env_args[@]}" timeout 20 "$bin" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 1 ] || [[ "$err" != "$want: "* ]]; then
    echo "FAIL: without $unset_var: status $status, stderr '$err' (want '$want: ...')"
    fail=1
  else
    echo "ok: without $unset_var: $err"
  fi
}
check HOME "Can't read home directory"
check LOGNAME "Can't get login user name"
check SHELL "Can't get shell name"
check PLEXA_HOME "Can't get PLEXA_HOME enviroment variable"
# No window was asked for: with no display at all the checks still answer.
exit $fail
