#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Stempelix need, when missing,
# and any further packages named as arguments.
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev libxcb1-dev
  libgtest-dev googletest libbenchmark-dev
  fonts-liberation fonts-dejavu-core tzdata
  xvfb xauth xdotool x11-utils
  desktop-file-utils appstream man-db
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
