#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the tests and the
# program need and this machine lacks. Safe to run again.
set -euo pipefail
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
pkgs=(cmake g++ make pkg-config libsdl1.2-dev libx11-dev libxtst-dev zlib1g-dev libjpeg62-turbo-dev
      googletest libgtest-dev libbenchmark-dev xvfb xauth x11-utils x11-apps
      g++-powerpc-linux-gnu qemu-user-static bzip2 dpkg-dev
      clang-14 libclang-rt-14-dev
      libxdamage-dev  # the start-up timing (scripts/startup-timing.sh)
      iproute2)  # the network namespaces of the two-peer games
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi
