#!/usr/bin/env bash
# Installs every Debian package Quorvex needs to build, run and test. Safe to run again.
set -euo pipefail
pkgs=(build-essential cmake ninja-build ccache pkg-config clang-format
      qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
      libqt6svg6 qt6-image-formats-plugins libtiff-dev libfftw3-dev
      fonts-dejavu-core fonts-ipafont-gothic xvfb xauth)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
