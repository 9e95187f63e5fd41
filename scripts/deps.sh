#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Stempelix need, when missing,
# and any further packages named as arguments. With --windows: those that build the platform
# layer for Windows and run its tests under Wine.
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  qt6-base-dev libgl-dev libxcb1-dev qt6-translations-l10n
  libgtest-dev googletest libbenchmark-dev
  fonts-liberation fonts-dejavu-core tzdata
  xvfb xauth xdotool x11-utils
  desktop-file-utils appstream man-db
  python3-gi gir1.2-glib-2.0 libglib2.0-bin xdg-utils pcmanfm-qt dbus
  libexiv2-dev exiv2
  libheif-dev libavformat-dev
  libheif-examples ffmpeg libimage-exiftool-perl
  # the real volumes the stamping tests mount (tests/volumes/real_volumes.sh)
  mount util-linux iproute2 e2fsprogs xfsprogs btrfs-progs ntfs-3g exfat-fuse exfatprogs dosfstools
  fusefat bindfs sshfs openssh-server openssh-client
  "$@"
)
if [ "${1:-}" = "--windows" ]; then
  packages=(cmake make googletest g++-mingw-w64-x86-64-posix wine64 "${@:2}")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
