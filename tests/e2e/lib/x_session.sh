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
# check beside a local one) can never share a server. A server that named its
# display but does not answer there (it lost the display to another starting
# at the same moment) is replaced by a new one.
start_x() {
  local attempt i
  for attempt in 1 2 3; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for i in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    if [ -s "$work/display" ]; then
      export DISPLAY=:$(head -n 1 "$work/display")
      for i in $(seq 1 100); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
      done
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    echo "Xvfb (attempt $attempt) did not answer on ${DISPLAY:-no display}:"
    sed 's/^/  /' "$work/xvfb.log"
  done
  echo "FAIL: Xvfb did not start"
  exit 1
}

# Sets win to the base window, or says why not and returns 1.
find_base_window() {
  win=""
  for i in $(seq 1 200); do
    win=$(xdotool search --name "Plexa Command Tool" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  if [ -z "$win" ]; then
    echo "FAIL: no base window"
    cat "$work/app.log"
    echo "Xvfb on $DISPLAY (pid $xvfb, $(kill -0 "$xvfb" 2>/dev/null && echo running || echo gone)):"
    sed 's/^/  /' "$work/xvfb.log"
    return 1
  fi
}
