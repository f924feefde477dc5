#!/usr/bin/env bash
# Installs the terminals the benchmarks compare the pane with, when any is
# missing. Only the benchmarks need them, so the program's own set-up does
# not list them. A failure here is not fatal: a peer that is missing is
# reported and skipped.
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/../scripts/setup.sh" xterm stterm qterminal alacritty kitty ||
  echo "bench setup: some peers could not be installed; they will be skipped"
exit 0
