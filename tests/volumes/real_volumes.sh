#!/usr/bin/env bash
# Mounts small volumes through their real drivers, one after another, and runs a command on each:
# ext4 (256- and 128-byte inodes), XFS and btrfs over loop devices, NTFS (ntfs-3g) and exFAT
# (exfat-fuse) over loop devices, FAT through fusefat, a directory bound through bindfs, and a
# directory served by an sshd of our own on 127.0.0.1 through sshfs (both of these over ext4).
#
#   real_volumes.sh [--only NAME[,NAME...]] COMMAND [ARG...]
#
# For each volume COMMAND runs with STEMPELIX_VOLUME (a fresh empty directory on the volume),
# STEMPELIX_VOLUME_OUTSIDE (where another program creates files that should show there: the
# directory behind a bindfs or sshfs mount, else the same directory), STEMPELIX_VOLUME_NAME and
# STEMPELIX_VOLUME_HOLDS ("FIRST LAST": the seconds since 1970 the volume stores as they are) and
# STEMPELIX_VOLUME_NOTICES ("no" where a change made outside comes as no inotify notice). Where the
# volume can be mounted again, STEMPELIX_VOLUME_RECORD names a file for the times the window
# reported; the script then mounts the volume again and runs COMMAND --gtest_filter=
# 'RealVolumeMountedAgain.*' with STEMPELIX_VOLUME_MOUNTED_AGAIN naming that file, to compare them
# with what the disk holds.
# A volume whose driver, FUSE or loop devices are missing is skipped with one line saying why.
# Everything mounted is unmounted and removed at the end, also after a failure. Needs root.
# Exit: 0 when every volume that ran passed, 1 when one failed, 77 when none could run.
set -uo pipefail

only=""
if [ "${1:-}" = "--only" ]; then
  only=",$2,"
  shift 2
fi
[ $# -ge 1 ] || { echo "usage: $0 [--only NAME,...] COMMAND [ARG...]" >&2; exit 2; }

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP all volumes: mounting needs root"
  exit 77
fi

# The mounts live in a mount namespace of the run's own, so that no other program (other tests
# reading the machine's mount table among them) sees them come and go, and they vanish with it.
if [ -z "${STEMPELIX_VOLUMES_NAMESPACE:-}" ] && command -v unshare >/dev/null &&
  unshare --mount --propagation private true 2>/dev/null; then
  STEMPELIX_VOLUMES_NAMESPACE=1 exec unshare --mount --propagation private bash "$0" ${only:+--only "${only:1:-1}"} "$@"
fi
[ -n "${STEMPELIX_VOLUMES_NAMESPACE:-}" ] || echo "note: no mount namespace of its own; the mounts show machine-wide"

work=$(mktemp -d /tmp/stempelix-volumes.XXXXXX)
mounts=()     # mount points, unmounted last first
loops=()      # loop devices to detach
daemons=()    # FUSE drivers run in the foreground, waited for once unmounted
sshd_pid=""
remount=""    # how the volume just mounted is mounted again, to see what its disk holds

cleanup() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null
  done
  mounts=()
  for i in "${loops[@]}"; do losetup -d "$i" 2>/dev/null; done
  loops=()
  # A driver whose mount could only be detached lazily is ended after a while.
  local tries
  for i in "${daemons[@]}"; do
    for ((tries = 0; tries < 40; tries++)); do kill -0 "$i" 2>/dev/null || break; sleep 0.05; done
    kill "$i" 2>/dev/null
    wait "$i" 2>/dev/null
  done
  daemons=()
  if [ -n "$sshd_pid" ]; then
    kill "$sshd_pid" 2>/dev/null
    wait "$sshd_pid" 2>/dev/null
    sshd_pid=""
  fi
}
child=""
trap 'cleanup; rm -rf "$work"' EXIT
# The command runs in the background and is waited for, so that an interrupt ends it at once.
trap '[ -z "$child" ] || kill "$child" 2>/dev/null; exit 130' INT TERM

# Why a volume cannot run here, or nothing when it can. $1: commands it needs; $2: what else.
missing() {
  local c
  for c in $1; do
    command -v "$c" >/dev/null 2>&1 || { echo "$c not installed"; return; }
  done
  case "${2:-}" in
    *loop*)
      [ -e /dev/loop-control ] || { echo "no loop devices"; return; }
      losetup -f >/dev/null 2>&1 || { echo "no free loop device"; return; } ;;
  esac
  case "${2:-}" in
    *fuse*)
      [ -c /dev/fuse ] || { echo "no /dev/fuse"; return; }
      grep -qw fuse /proc/filesystems || { echo "kernel without FUSE"; return; } ;;
  esac
  case "${2:-}" in
    *kernel:*)
      local fs=${2##*kernel:}
      fs=${fs%% *}
      grep -qw "$fs" /proc/filesystems || modprobe -q "$fs" 2>/dev/null
      grep -qw "$fs" /proc/filesystems || { echo "kernel without $fs"; return; } ;;
  esac
}

# An empty sparse image of $2 MB named after the volume $1; prints its path.
image() {
  local file="$work/$1.img"
  truncate -s "${2}M" "$file" && echo "$file"
}

# Attaches an image to a free loop device, named in `dev` (kept here, not in a subshell, so that
# the device is detached at the end).
loop() {
  dev=$(losetup -f --show "$1") || return 1
  loops+=("$dev")
}

mountpoint_for() {
  local dir="$work/$1"
  mkdir -p "$dir" && echo "$dir"
}

# Each mounter sets `mounted` (the mount point) and `outside`, or returns nonzero.
mount_kernel() {  # name fstype image
  loop "$3" || return 1
  mounted=$(mountpoint_for "$1")
  mount -t "$2" "$dev" "$mounted" || return 1
  mounts+=("$mounted")
  outside=""
  remount="mount -t $2 $dev $mounted"
}

mount_ext4_256() {
  local img; img=$(image "$1" 16)
  mkfs.ext4 -q -F -I 256 "$img" && mount_kernel "$1" ext4 "$img"
}
mount_ext4_128() {
  local img; img=$(image "$1" 16)
  mkfs.ext4 -q -F -I 128 "$img" && mount_kernel "$1" ext4 "$img"
}
mount_xfs() {
  # mkfs.xfs makes nothing smaller than 300 MB; the image stays sparse, little is written.
  local img; img=$(image "$1" 300)
  mkfs.xfs -q -f "$img" && mount_kernel "$1" xfs "$img"
}
mount_btrfs() {
  # Mixed data and metadata groups let btrfs live on 16 MB.
  local img; img=$(image "$1" 16)
  mkfs.btrfs -q -f --mixed "$img" >/dev/null && mount_kernel "$1" btrfs "$img"
}
mount_ntfs() {
  local img; img=$(image "$1" 16)
  mkntfs -q -F -Q "$img" >/dev/null 2>&1 || return 1
  loop "$img" || return 1
  mounted=$(mountpoint_for "$1")
  ntfs-3g "$dev" "$mounted" || return 1
  mounts+=("$mounted")
  outside=""
  remount="ntfs-3g $dev $mounted"
}
mount_exfat() {
  local img; img=$(image "$1" 16)
  mkfs.exfat "$img" >/dev/null || return 1
  loop "$img" || return 1
  mounted=$(mountpoint_for "$1")
  mount.exfat-fuse "$dev" "$mounted" >/dev/null 2>&1 || return 1
  mounts+=("$mounted")
  outside=""
  remount="mount.exfat-fuse $dev $mounted"
}
# fusefat returns from an unmount before it has written everything: it runs in the foreground,
# and is waited for before its image is mounted again.
fusefat_on() {
  local i
  fusefat -f -o rw+ "$1" "$2" >/dev/null 2>&1 &
  daemons+=($!)
  for ((i = 0; i < 100; i++)); do
    mountpoint -q "$2" && return 0
    kill -0 "$!" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
mount_fat() {
  local img; img=$(image "$1" 16)
  mkfs.vfat "$img" >/dev/null || return 1
  mounted=$(mountpoint_for "$1")
  fusefat_on "$img" "$mounted" || return 1
  mounts+=("$mounted")
  outside=""
  remount="fusefat_on $img $mounted"
}
# The directory behind a bindfs or sshfs mount, on an ext4 image of its own, so that what the
# mount holds does not depend on the host's /tmp.
backing_ext4() {
  local img; img=$(image "$1-source" 16)
  mkfs.ext4 -q -F -I 256 "$img" && loop "$img" || return 1
  source="$work/$1-source"
  mkdir -p "$source" && mount -t ext4 "$dev" "$source" || return 1
  mounts+=("$source")
}

mount_bindfs() {
  local source
  backing_ext4 "$1" || return 1
  mounted=$(mountpoint_for "$1")
  bindfs "$source" "$mounted" || return 1
  mounts+=("$mounted")
  outside="$source"
}

# A port of our own on 127.0.0.1: one that nothing listens on, picked from this process's id.
free_port() {
  local port=$((20000 + $$ % 20000)) tries
  for ((tries = 0; tries < 100; tries++, port++)); do
    ss -Htln "sport = :$port" 2>/dev/null | grep -q . || { echo "$port"; return; }
  done
  return 1
}

start_sshd() {
  local dir="$work/sshd" port i
  mkdir -p "$dir" /run/sshd
  chmod 700 "$dir"
  ssh-keygen -q -t ed25519 -N "" -f "$dir/host_key" || return 1
  ssh-keygen -q -t ed25519 -N "" -f "$dir/client_key" || return 1
  cp "$dir/client_key.pub" "$dir/authorized_keys"
  port=$(free_port) || return 1
  cat >"$dir/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port $port
HostKey $dir/host_key
PidFile $dir/sshd.pid
AuthorizedKeysFile $dir/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
Subsystem sftp internal-sftp
EOF
  /usr/sbin/sshd -D -e -f "$dir/sshd_config" 2>"$dir/sshd.log" &
  sshd_pid=$!
  # Ready once it listens; a failed start ends the process.
  for ((i = 0; i < 100; i++)); do
    ss -Htln "sport = :$port" 2>/dev/null | grep -q . && { ssh_port=$port; return 0; }
    kill -0 "$sshd_pid" 2>/dev/null || break
    sleep 0.05
  done
  cat "$dir/sshd.log" >&2
  return 1
}

mount_sshfs() {
  local source
  start_sshd && backing_ext4 "$1" || return 1
  mounted=$(mountpoint_for "$1")
  # sshfs keeps a directory's listing for 20 s by default (dcache_timeout); a second here lets a
  # file created on the server show within the 2-s reading the window does.
  sshfs -p "$ssh_port" -o IdentityFile="$work/sshd/client_key" -o StrictHostKeyChecking=no \
    -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR -o BatchMode=yes -o dcache_timeout=1 \
    "root@127.0.0.1:$source" "$mounted" || return 1
  mounts+=("$mounted")
  outside="$source"
}

# name | what it needs (commands; loop, fuse, kernel:TYPE) | mounter | the seconds since 1970 it
# stores as they are, as measured (see the README's table) | whether a change made outside comes as
# a notice
volumes=(
  "ext4-256|mkfs.ext4|loop kernel:ext4|mount_ext4_256|-2147483648 15032385535|yes"
  "ext4-128|mkfs.ext4|loop kernel:ext4|mount_ext4_128|-2147483648 2147483647|yes"
  "xfs|mkfs.xfs|loop kernel:xfs|mount_xfs|-2147483648 16299260424|yes"
  "btrfs|mkfs.btrfs|loop kernel:btrfs|mount_btrfs|-62135596800 910692730085|yes"
  "ntfs|mkntfs ntfs-3g|loop fuse|mount_ntfs|-11644473600 910692730085|yes"
  "exfat|mkfs.exfat mount.exfat-fuse|loop fuse|mount_exfat|315532800 4354819198|yes"
  "fat|mkfs.vfat fusefat|fuse|mount_fat|315532800 4354819198|yes"
  "bindfs|bindfs mkfs.ext4|loop fuse kernel:ext4|mount_bindfs|-2147483648 15032385535|no"
  "sshfs|sshfs ssh ssh-keygen /usr/sbin/sshd ss mkfs.ext4|loop fuse kernel:ext4|mount_sshfs|1 4294967295|no"
)

ran=0 failed=0 skipped=0
for entry in "${volumes[@]}"; do
  IFS='|' read -r name commands needs mounter holds notices <<<"$entry"
  [ -z "$only" ] || [[ "$only" == *",$name,"* ]] || continue
  why=$(missing "$commands" "$needs")
  if [ -n "$why" ]; then
    echo "SKIP $name: $why"
    skipped=$((skipped + 1))
    continue
  fi
  mounted="" outside="" remount=""
  if ! "$mounter" "$name" >"$work/$name.mount.log" 2>&1; then
    echo "SKIP $name: could not mount: $(tail -n 1 "$work/$name.mount.log")"
    skipped=$((skipped + 1))
    cleanup
    continue
  fi
  # The mounters ran in this shell, so `mounted`, `outside` and the lists are set here.
  dir="$mounted/stempelix"
  mkdir -p "$dir"
  outside_dir="${outside:+$outside/stempelix}"
  echo "=== $name: $(findmnt -n -o FSTYPE,OPTIONS --target "$mounted" | cut -c1-100)"
  ran=$((ran + 1))
  STEMPELIX_VOLUME="$dir" STEMPELIX_VOLUME_OUTSIDE="${outside_dir:-$dir}" STEMPELIX_VOLUME_NAME="$name" \
    STEMPELIX_VOLUME_HOLDS="$holds" STEMPELIX_VOLUME_NOTICES="$notices" \
    STEMPELIX_VOLUME_RECORD="${remount:+$work/$name.record}" "$@" </dev/null &
  child=$!
  wait "$child"
  status=$?
  child=""
  # What the window reported, once more after the volume is mounted again: a driver's cache
  # (exfat-fuse's) can read back a time its disk does not hold.
  record="$work/$name.record"
  if [ "$status" -eq 0 ] && [ -n "$remount" ] && [ -s "$record" ]; then
    umount "$mounted" && for i in "${daemons[@]}"; do wait "$i" 2>/dev/null; done && daemons=() &&
      eval "$remount" >/dev/null 2>&1 || { echo "could not mount $name again"; status=1; }
    if [ "$status" -eq 0 ]; then
      STEMPELIX_VOLUME_MOUNTED_AGAIN="$record" "$@" --gtest_filter='RealVolumeMountedAgain.*' </dev/null &
      child=$!
      wait "$child"
      status=$?
      child=""
    fi
  fi
  if [ "$status" -eq 0 ]; then
    echo "PASS $name"
  else
    echo "FAIL $name"
    failed=$((failed + 1))
  fi
  cleanup
done

echo "real volumes: $((ran - failed)) passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] || exit 1
[ "$ran" -gt 0 ] || exit 77
exit 0
