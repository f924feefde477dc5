#!/usr/bin/env bash
# Fails when a file outside src/ui/qt/ and src/main.cpp includes a Qt header.
set -u
root=${1:-.}
cd "$root" || exit 2
hits=$(grep -rnE '^\s*#\s*include\s*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/[^>"]*|q[a-z]+\.h)[>"]' src tests \
        --include='*.h' --include='*.cpp' --include='*.hpp' \
      | grep -v '^src/ui/qt/' | grep -v '^src/main.cpp:' | grep -v '^tests/qt/')
if [ -n "$hits" ]; then
  echo "Qt headers included outside src/ui/qt/ and src/main.cpp:"
  echo "$hits"
  exit 1
fi
echo "Qt boundary holds"
