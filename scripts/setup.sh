#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need, when
# any is missing. Uses sudo when not root. Says what it installs. Given
# package names, it installs those instead (the benchmarks' peer terminals).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format
  qt6-base-dev qt6-base-private-dev qt6-qpa-plugins libqt6opengl6-dev
  libvterm-dev libx11-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  bash tcsh ksh zsh
  xvfb xdotool xclip x11-utils x11-xkb-utils xkb-data imagemagick
  subversion tar gzip procps vim less ghostscript
  xdg-utils desktop-file-utils dpkg-dev file
  openssh-server openssh-client s-nail sharutils
)

[ $# -gt 0 ] && packages=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
