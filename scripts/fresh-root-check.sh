#!/usr/bin/env bash
# Tries the Debian package as a new user would, in a fresh Debian root made by debootstrap with
# pcmanfm-qt beside it: folders still open in the file manager, `gio launch` of the menu entry
# with two photos starts Stempelix with both selected, pcmanfm-qt's context menu offers "Zeit
# ändern mit Stempelix" and starts it with the selected photos, a photo dragged from pcmanfm-qt
# onto the file list is selected there. What the window shows is read from its accessibility
# tree; screenshots land in fresh-root-check/. Minutes of downloads and a root of about 1 GB: not
# for CI. Needs root (debootstrap, chroot, bind mounts).
#   bash scripts/fresh-root-check.sh [PACKAGE.deb]     (default: builds it with package.sh)
#   SUITE=bookworm MIRROR=http://deb.debian.org/debian KEEP=1 (keeps the root) are read.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "fresh-root-check: needs root" >&2; exit 2; }
deb=${1:-}
suite=${SUITE:-bookworm}
mirror=${MIRROR:-http://deb.debian.org/debian}
results=$PWD/fresh-root-check
if [ -z "$deb" ]; then
  bash scripts/package.sh
  deb=$(ls build-deb/stempelix_*.deb | head -1)
fi
bash scripts/deps.sh debootstrap

root=$(mktemp -d /var/tmp/stempelix-root.XXXXXX)
mounts=()
cleanup() {
  for (( i=${#mounts[@]}-1; i>=0; i-- )); do umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}"; done
  # Never delete through a mount that is still there.
  if [ -z "${KEEP:-}" ] && ! grep -q " $root/" /proc/mounts; then rm -rf "$root"; else echo "root kept: $root"; fi
}
trap cleanup EXIT

echo "== debootstrap $suite into $root"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1 || { tail -20 "$root.log"; exit 1; }
rm -f "$root.log"
for m in proc sys dev dev/pts; do
  mount --bind "/$m" "$root/$m"
  mounts+=("$root/$m")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/stempelix.deb"
cp -r scripts/fresh-root "$root/tmp/fresh-root"

in_root() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
                                          DEBIAN_FRONTEND=noninteractive "$@"; }
echo "== the package, pcmanfm-qt and the tools of the session"
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends /tmp/stempelix.deb pcmanfm-qt \
  xvfb xauth xdotool x11-utils xdg-utils libglib2.0-bin imagemagick \
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 >/dev/null
echo "installed: $(in_root dpkg-query -W -f='${Package} ${Version}\n' stempelix pcmanfm-qt | tr '\n' ' ')"

rm -rf "$results"
status=0
in_root dbus-run-session -- bash /tmp/fresh-root/session.sh /tmp/results || status=$?
cp -r "$root/tmp/results" "$results"
echo "screenshots: $results"
exit $status
