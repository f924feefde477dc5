#!/bin/bash
# Builds the fuzz targets of fuzz/targets with clang (libFuzzer, ASan, UBSan)
# and runs them.
#
#   fuzz/run.sh [-o DIR] [-b | -c | -t SECONDS] [TARGET...] [-- LIBFUZZER_OPTION...]
#
#   -o DIR   build directory (default: build-fuzz in the repository)
#   -b       build only
#   -c       the CI run: the seed corpus, then 100000 new inputs, in a fresh
#            scratch corpus that is thrown away
#   -t N     run N seconds a target (default 60), all targets at once (at most
#            FUZZ_JOBS, default the number of cores); new inputs are kept in
#            DIR/corpus/<target> for the next run
#
# No TARGET means every target. Seed corpora in fuzz/corpus/<target> are only
# read. A crash, leak, time-out or UBSan report leaves its input in
# DIR/artifacts/<target>/ and makes the run fail. Exit status 77 when clang
# cannot build a fuzzer here (CTest skips the test). The targets and what
# they link are the rows of fuzz/targets; each target's input files go to
# FUZZ_TMPDIR (default /dev/shm).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
out=$src/build-fuzz
mode=time
seconds=60
while getopts "o:bct:h" opt; do
    case $opt in
        h)
            sed -n '2,/^set -euo/{/^#/s/^# \{0,1\}//p}' "$0"
            exit 0
            ;;
        o) out=$OPTARG ;;
        b) mode=build ;;
        c) mode=ci ;;
        t) mode=time seconds=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
wanted=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    wanted+=("$1")
    shift
done
[ $# -gt 0 ] && shift
extra=("$@")

cxx=${CLANGXX:-$(command -v clang++ || command -v clang++-14 || true)}
if [ -z "$cxx" ] || ! command -v ninja >/dev/null; then
    echo "clang++ or ninja not found; fuzz targets skipped" >&2
    exit 77
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
# A clang without its libFuzzer and sanitizer runtimes cannot build them either.
if [ ! -x "$out/probe" ]; then
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
        >"$out/probe.cpp"
    if ! "$cxx" -fsanitize=fuzzer,address,undefined "$out/probe.cpp" -o "$out/probe" 2>/dev/null; then
        echo "$cxx cannot link a libFuzzer target; fuzz targets skipped" >&2
        exit 77
    fi
fi

# The table: rows joined with their continuation lines, comments dropped.
declare -A group max_len sources
names=()
row=""
flush_row() {
    [ -z "$row" ] && return
    read -r -a words <<<"$row"
    if [[ ${words[0]} == @* ]]; then
        group[${words[0]}]="${words[*]:1}"
    else
        names+=("${words[0]}")
        max_len[${words[0]}]=${words[1]}
        sources[${words[0]}]="${words[*]:2}"
    fi
    row=""
}
while IFS= read -r line || [ -n "$line" ]; do
    line=${line%%#*}
    if [[ $line =~ ^[[:space:]] ]]; then
        row+=" $line"
    else
        flush_row
        row=$line
    fi
done <"$src/fuzz/targets"
flush_row

# Sources of a list of words: groups expanded, globs matched from the root.
expand() {
    local w f
    for w in "$@"; do
        if [[ $w == @* ]]; then
            [ -n "${group[$w]+x}" ] || { echo "fuzz/targets: no group $w" >&2; exit 2; }
            # shellcheck disable=SC2086
            expand ${group[$w]}
        else
            local matched=0
            for f in "$src"/$w; do
                [ -e "$f" ] || continue
                echo "${f#"$src"/}"
                matched=1
            done
            [ $matched = 1 ] || { echo "fuzz/targets: $w names no file" >&2; exit 2; }
        fi
    done
}

[ ${#wanted[@]} -eq 0 ] && wanted=("${names[@]}")
for t in "${wanted[@]}"; do
    [ -n "${max_len[$t]+x}" ] || { echo "no fuzz target $t (see fuzz/targets)" >&2; exit 2; }
done

# CTest may start several of these at once: one writes the ninja file and
# builds at a time.
exec 9>"$out/.build-lock"
flock 9
# One ninja file for every target: an object is built once for all that link it.
flags="-std=c++20 -g -O1 -fno-omit-frame-pointer"
flags+=" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
flags+=" -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers"
flags+=" -I$src/src -I$src/fuzz -DPLEXA_GUIDE_URL=\\\"\\\""
{
    echo "cxx = $cxx"
    echo "flags = $flags"
    echo "libs = -lvterm -lutil -lpthread"
    echo "rule cxx"
    echo "  command = \$cxx \$flags -MD -MF \$out.d -c \$in -o \$out"
    echo "  depfile = \$out.d"
    echo "  deps = gcc"
    echo "  description = CXX \$in"
    echo "rule link"
    echo "  command = \$cxx \$flags \$in -o \$out \$libs"
    echo "  description = LINK \$out"
    declare -A seen=()
    for t in "${names[@]}"; do
        # shellcheck disable=SC2086
        listed=$(expand ${sources[$t]})
        mapfile -t files < <(awk '!seen[$0]++' <<<"$listed")
        objs=()
        for f in "${files[@]}"; do
            o="obj/${f%.cpp}.o"
            objs+=("$o")
            [ -n "${seen[$o]+x}" ] && continue
            seen[$o]=1
            echo "build $o: cxx $src/$f"
        done
        echo "build bin/$t: link ${objs[*]}"
    done
} >"$out/build.ninja.new"
# Only a changed table makes ninja think again.
if ! cmp -s "$out/build.ninja.new" "$out/build.ninja" 2>/dev/null; then
    mv "$out/build.ninja.new" "$out/build.ninja"
else
    rm "$out/build.ninja.new"
fi
bins=()
for t in "${wanted[@]}"; do bins+=("bin/$t"); done
mkdir -p "$out/logs"
if ! ninja -C "$out" ${FUZZ_BUILD_JOBS:+-j "$FUZZ_BUILD_JOBS"} "${bins[@]}" >"$out/logs/build.log" 2>&1; then
    cat "$out/logs/build.log"
    echo "fuzz targets did not build" >&2
    exit 1
fi
flock -u 9
[ $mode = build ] && exit 0

# The targets' input files go to memory where it can: every save the readers
# make is flushed to the disk, and on a disk that costs a hundred times more.
scratch=${FUZZ_TMPDIR:-/dev/shm}
[ -d "$scratch" ] && [ -w "$scratch" ] || scratch=${TMPDIR:-/tmp}

# One target's run; its log goes to DIR/logs/<target>.log.
run_one() {
    local t=$1 corpus seed="$src/fuzz/corpus/$1" opts
    local log="$out/logs/$t.log" artifacts="$out/artifacts/$t/"
    mkdir -p "$artifacts"
    [ -d "$seed" ] || seed=""
    opts=(-max_len="${max_len[$t]}" -error_exitcode=1 -timeout_exitcode=1
          -artifact_prefix="$artifacts" -print_final_stats=1)
    if [ $mode = ci ]; then
        corpus=$(mktemp -d "$out/ci-corpus-$t.XXXXXX")
        local seeds=0
        [ -n "$seed" ] && seeds=$(find "$seed" -type f | wc -l)
        opts+=(-runs=$((100000 + seeds)) -timeout=30)
    else
        corpus="$out/corpus/$t"
        mkdir -p "$corpus"
        opts+=(-max_total_time="$seconds" -timeout=10)
    fi
    local status=0 tmp
    # Its own directory there, gone afterwards even when the target crashed.
    tmp=$(mktemp -d "$scratch/plexa-fuzz-$t.XXXXXX")
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} TMPDIR=$tmp \
        "$out/bin/$t" "${opts[@]}" "${extra[@]}" "$corpus" $seed >"$log" 2>&1 || status=$?
    rm -rf "$tmp"
    [ $mode = ci ] && rm -rf "$corpus"
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [ $status -ne 0 ]; then
        echo "fuzz $t: FAILED after ${runs:-?} inputs (log $log)"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|fuzz check failed|artifact_prefix|Test unit written)' \
            "$log" | head -20
        return 1
    fi
    echo "fuzz $t: ${runs:-?} inputs, no crash"
}

jobs=${FUZZ_JOBS:-$(nproc)}
failed=0 running=0
for t in "${wanted[@]}"; do
    if [ $running -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    run_one "$t" &
    running=$((running + 1))
done
while [ $running -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit $failed
