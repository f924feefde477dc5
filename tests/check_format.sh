#!/usr/bin/env bash
# Fails when a C++ file of ours drifts from .clang-format; `make format`
# rewrites them. The layout is that of clang-format 14 (Debian 12's): another
# major version lays some lines out differently, so it skips (status 77).
set -u
root=${1:-.}
cd "$root" || exit 2
tool=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$tool" ]; then
  echo "clang-format not found; format check skipped"
  exit 77
fi
major=$("$tool" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$major" != 14 ]; then
  echo "clang-format $major is not 14; format check skipped"
  exit 77
fi
mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
if [ "${2:-}" = "--fix" ]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! "$tool" --dry-run --Werror "${files[@]}" 2>"$report"; then
  grep -o '^[^:]*\.\(cpp\|h\):' "$report" | sort -u | sed 's/:$/: not formatted/'
  echo "run 'make format' to format them"
  exit 1
fi
echo "every file is formatted"
