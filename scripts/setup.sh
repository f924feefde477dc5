#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need, when
# any is missing. Uses sudo when not root. Says what it installs. Given
# package names, it installs those instead (the benchmarks' peer terminals).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format
  qt6-base-dev qt6-base-private-dev qt6-qpa-plugins libqt6opengl6-dev
  libvterm-dev libx11-dev libfontconfig-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  bash tcsh ksh zsh
  xvfb xdotool xclip x11-utils x11-xkb-utils xkb-data imagemagick
  subversion tar gzip procps vim less ghostscript
  xdg-utils desktop-file-utils dpkg-dev file
  openssh-client openssh-server bsd-mailx sharutils
  fonts-noto-cjk fonts-noto-color-emoji cups-client lintian weston xwayland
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
# The tests start their own sshd on the loopback; the package's service must
# not start listening on every address while it is installed, so services
# stay down for the install (Debian's policy-rc.d) unless a policy is set.
# bsd-mailx ("mail") brings Debian's default mail transport (exim4) when the
# machine has none; its sendmail delivers without the daemon running.
policy=/usr/sbin/policy-rc.d
own_policy=""
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" >/dev/null
  $sudo chmod 755 "$policy"
  own_policy=1
fi
status=0
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
[ -n "$own_policy" ] && $sudo rm -f "$policy"
exit $status
