# Sourced by the end-to-end tests: a work directory, an Xvfb of the test's
# own, and the program's base window found. Everything started here (and the
# program in $app) goes when the test exits. Needs Xvfb, xdotool and the tools
# named as arguments.
for tool in Xvfb xdotool "$@"; do
  command -v "$tool" >/dev/null || { echo "$tool missing"; exit 1; }
done

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and says which: two runs at once (a CI
# check beside a local one) can never share a server.
start_x() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for i in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; fi
  export DISPLAY=:$(head -n 1 "$work/display")
  for i in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
}

# Sets win to the base window, or says why not and returns 1.
find_base_window() {
  win=""
  for i in $(seq 1 200); do
    win=$(xdotool search --name "Plexa Command Tool" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  if [ -z "$win" ]; then echo "FAIL: no base window"; cat "$work/app.log"; return 1; fi
}
