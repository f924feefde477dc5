#!/usr/bin/env bash
# Runs every benchmark program of the build directory given (default: build).
set -e
BUILD=${1:-build}
"$BUILD"/filelist_bench
"$BUILD"/filetree_bench
"$BUILD"/term_amplify_bench
bash "$(dirname "$0")"/terminals.sh "$BUILD"
