#!/usr/bin/env bash
# cpack -G DEB: the package holds the program, the launcher and the data and
# no test program; its dependencies name the Qt and X libraries and the Qt
# platform plugins, and it recommends the fonts for CJK text and emoji; it
# has its copyright file and changelog, and lintian reports no error or
# warning (what cannot apply yet is overridden in the package, each with its
# reason); unpacked into a scratch root with dpkg -x, the launcher there runs
# the program's --version.
set -u
build=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

if ! (cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1
fi
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no .deb made"; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = plexa ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = 9.9 ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libx11-6 qt6-qpa-plugins; do
  [[ ", $depends" == *", $dep"[\ ,]* || ", $depends" == *", $dep" ]] || fail "Depends lacks $dep: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for r in xdg-utils cups-client "bsd-mailx | mailx" sharutils fonts-noto-cjk fonts-noto-color-emoji; do
  [[ "$recommends" == *"$r"* ]] || fail "Recommends lacks $r: $recommends"
done

dpkg-deb -c "$deb" >"$work/list"
for f in ./usr/bin/plexa ./usr/libexec/plexa/plexa ./usr/share/plexa/help/Plexa.intro \
  ./usr/share/applications/plexa.desktop ./usr/share/man/man1/plexa.1.gz \
  ./usr/share/doc/plexa/copyright ./usr/share/doc/plexa/changelog.gz; do
  grep -q " $f\$" "$work/list" || fail "$f not in the package"
done
! grep -Eq 'tests_|_bench|fuzz' "$work/list" || fail "the package holds test or benchmark programs"

# Errors and warnings; lintian's notes on running as root are no finding.
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1
  if grep -Eq '^[EW]: ' "$work/lintian"; then
    grep -E '^[EW]: ' "$work/lintian"; fail "lintian reports errors or warnings"
  fi
else
  fail "lintian is not installed (scripts/setup.sh installs it)"
fi

dpkg -x "$deb" "$work/root"
out=$("$work/root/usr/bin/plexa" --version) || fail "--version exit status $?"
[ "$out" = "plexa (Plexa Command Tool) 9.90" ] || fail "--version printed '$out'"

[ $status -eq 0 ] && echo "ok: $(basename "$deb"): Depends: $depends"
exit $status
