#!/usr/bin/env bash
# The program on a Wayland session: Debian's weston on its headless backend
# with Xwayland, the session's WAYLAND_DISPLAY and DISPLAY set and no
# platform chosen. The program runs through Xwayland (an X client), its base
# window is found there, mapped at its size, and its shell reaches its prompt.
set -u
bin=$(readlink -f "$1")
artifacts=${2:-/tmp}
mkdir -p "$artifacts"
for tool in weston Xwayland xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool missing (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  [ -n "${compositor:-}" ] && kill "$compositor" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

runtime=$work/runtime
mkdir -m 700 "$runtime"
socket=plexa-e2e-$$
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --xwayland --socket="$socket" \
  --idle-time=0 --log="$work/weston.log" >"$work/weston.out" 2>&1 &
compositor=$!
# weston picks a free X display for Xwayland and names it in its log.
display=""
for i in $(seq 1 100); do
  display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null | head -1)
  [ -n "$display" ] && [ -S "$runtime/$socket" ] && break
  kill -0 "$compositor" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$display" ]; then
  echo "FAIL: weston did not start Xwayland's display"
  cat "$work/weston.log" "$work/weston.out"
  exit 1
fi

mkdir -p "$work/home" "$work/start"
printf 'PS1="wl$ "\n' >"$work/home/.bash_profile"
(cd "$work/start" && exec env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
  DISPLAY="$display" XDG_SESSION_TYPE=wayland HOME="$work/home" LOGNAME=tester SHELL=/bin/bash \
  PLEXA_HOME="$work" "$bin" >"$work/app.log" 2>&1) &
app=$!

status=0
export DISPLAY=$display
win=""
for i in $(seq 1 300); do
  win=$(xdotool search --onlyvisible --pid "$app" --name "Plexa Command Tool" 2>/dev/null | head -1)
  [ -n "$win" ] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$win" ]; then
  echo "FAIL: no base window on Xwayland's display $display"
  cat "$work/app.log"; tail -20 "$work/weston.log"
  exit 1
fi
geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
read -r width height <<<"$geometry"
if [ "${width:-0}" -ge 700 ] && [ "${height:-0}" -ge 500 ]; then
  echo "ok: the base window is an X window on Xwayland ($display), ${width}x${height}"
else
  echo "FAIL: the base window is ${width:-?}x${height:-?}"; status=1
fi
grep -q "Spawned Xwayland server" "$work/weston.log" || { echo "FAIL: weston ran no Xwayland"; status=1; }

# The shell behind it is at its prompt: the hook wrote the status file.
# (Nothing is typed: weston's headless backend has no seat, so XTest keys
# reach no window there and a pointer warp makes Xwayland abort.)
for i in $(seq 1 100); do
  grep -qs '^P:wl\$ ' "$work/home/.plexa-status0" && break
  sleep 0.1
done
if grep -qs '^P:wl\$ ' "$work/home/.plexa-status0"; then
  echo "ok: the shell in the pane is at its prompt"
else
  echo "FAIL: no prompt in the status file"; cat "$work/home/.plexa-status0" 2>/dev/null
  cat "$work/app.log"; status=1
fi
kill -0 "$app" 2>/dev/null || { echo "FAIL: the program ended"; cat "$work/app.log"; status=1; }
exit $status
