# Sourced by the end-to-end tests that run the real program under Qt's
# offscreen platform: $bin is the program (the test's first argument), $work
# a directory of the test's own with home/ and start/ in it. A program whose
# pid the test adds to $apps goes when the test exits, and so does $work.
# check takes a message and a test command (a failure sets $status); finish
# shows the program's log after a failure and ends the test with $status.
set -u
bin=$(readlink -f "$1")
work=$(mktemp -d /tmp/plexa-e2e.XXXXXX)
apps=()
trap 'for p in "${apps[@]}"; do kill -9 "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/start"
status=0
check() {   # message, test command
  if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; status=1; fi
}
finish() {
  [ $status = 0 ] || sed 's/^/  app: /' "$work/app.log" 2>/dev/null | tail -20
  exit $status
}
