#!/usr/bin/env bash
# Installs the terminals the benchmarks compare the pane with, when any is
# missing. Only the benchmarks need them, so the program's own set-up does
# not list them. Uses sudo when not root. Says what it installs. A failure
# here is not fatal: a peer that is missing is reported and skipped.
set -uo pipefail

packages=(xterm stterm qterminal alacritty kitty)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "bench setup: installing peer terminals: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
  echo "bench setup: some peers could not be installed; they will be skipped"
exit 0
