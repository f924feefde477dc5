#!/bin/bash
# Builds the setup-file fuzzer with clang (libFuzzer, ASan, UBSan) and runs it
# briefly on the seed corpus. Usage: fuzz/run.sh [build-dir] [libFuzzer options]
# Exit status 77 when clang cannot build a fuzzer here (the test is skipped).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$src/build-fuzz}
shift || true
cxx=${CLANGXX:-$(command -v clang++ || command -v clang++-14 || true)}
if [ -z "$cxx" ]; then
    echo "clang++ not found; fuzzer skipped" >&2
    exit 77
fi
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Wall -Wextra -Wpedantic -Werror -I "$src/src")
"$cxx" "${flags[@]}" -o "$out/setup_fuzz" "$src/fuzz/setup_fuzz.cpp" \
    "$src/src/settings/setup_format.cpp" "$src/src/settings/line_file.cpp" \
    "$src/src/ui/control.cpp"
# New inputs go to a scratch directory, never into the seed corpus.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
opts=("$@")
[ ${#opts[@]} -eq 0 ] && opts=(-runs=10000 -max_len=8192)
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
    "$out/setup_fuzz" "${opts[@]}" -artifact_prefix="$out/" "$work" "$src/fuzz/corpus/setup"
