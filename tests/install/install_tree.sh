#!/usr/bin/env bash
# cmake --install into a DESTDIR: every file in its place, the desktop entry
# valid, the manual page (compressed) without a warning, the guide's links whole, and the
# installed command runs from there: --version and --help print and exit 0,
# and the launcher gives the program PLEXA_HOME (its data directory) only when
# the caller has not set one.
set -u
build=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

if ! DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1
fi
usr=$work/root/usr
for f in bin/plexa libexec/plexa/plexa share/plexa/help/Plexa.intro \
  share/plexa/help/guide/index.html share/plexa/icons/plexa.svg \
  share/applications/plexa.desktop share/icons/hicolor/scalable/apps/plexa.svg \
  share/man/man1/plexa.1.gz share/doc/plexa/copyright share/doc/plexa/changelog.gz; do
  [ -e "$usr/$f" ] || fail "$f not installed"
done
[ -x "$usr/bin/plexa" ] || fail "bin/plexa is not executable"

desktop-file-validate "$usr/share/applications/plexa.desktop" || fail "desktop entry"
warnings=$(gzip -dc "$usr/share/man/man1/plexa.1.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || fail "man page: $warnings"

# Every page the guide links to is there.
for page in "$usr"/share/plexa/help/guide/*.html; do
  for href in $(grep -o 'href="[^"#:]*"' "$page" | sed 's/href="//; s/"$//'); do
    [ -e "$(dirname "$page")/$href" ] || fail "$(basename "$page") links to missing $href"
  done
done

out=$("$usr/bin/plexa" --version) || fail "--version exit status $?"
[ "$out" = "plexa (Plexa Command Tool) 9.90" ] || fail "--version printed '$out'"
out=$("$usr/bin/plexa" --help) || fail "--help exit status $?"
case $out in Usage:*) ;; *) fail "--help printed '$out'" ;; esac

# What the launcher hands the program, seen from a command it runs.
env -u PLEXA_HOME QT_QPA_PLATFORM=offscreen "$usr/bin/plexa" \
  -e "printf %s \"\$PLEXA_HOME\" > '$work/home'" 2>/dev/null || fail "plexa -e exit status $?"
[ "$(cat "$work/home")" = "$usr/share/plexa" ] || fail "PLEXA_HOME '$(cat "$work/home")'"
PLEXA_HOME=/elsewhere QT_QPA_PLATFORM=offscreen "$usr/bin/plexa" \
  -e "printf %s \"\$PLEXA_HOME\" > '$work/home'" 2>/dev/null
[ "$(cat "$work/home")" = /elsewhere ] || fail "the caller's PLEXA_HOME was replaced"

[ $status -eq 0 ] && echo "ok: installed tree"
exit $status
