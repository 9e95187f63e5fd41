/*
 * Turns the lines of a mount table into drives with letters. readMountTable parses the file,
 * MountClassifier sorts an entry by file-system type, mount point and source, and mergeMounts
 * picks the volumes, updates the drives already in the table and only then hands out letters to
 * new ones. Questions to the live system go through the callbacks of MountFacts; the host versions
 * here answer them from stat, sysfs and udev's label links, and answer false or empty when a
 * lookup fails.
 */
#include "MountTable.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <mntent.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool startsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool underDirectory(const std::string& path, const std::string& dir)
{
    // The added "/" keeps "/mediafiles" from counting as below "/media".
    return path == dir || startsWith(path, dir + "/");
}

// Undoes the \xNN escapes that udev writes into /dev/disk/by-label names.
std::string decodeUdevName(const std::string& name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // An escape needs all four characters: "My\x20Disk" becomes "My Disk", while a cut-off
        // "\x2" at the end or a non-hex "\xZZ" is copied as it stands.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const std::string hex = name.substr(i + 2, 2);
            char* end = nullptr;
            const long v = std::strtol(hex.c_str(), &end, 16);
            if (end && *end == '\0') {
                out.push_back(static_cast<char>(v));
                // Together with the loop's own step this passes the four characters of the escape.
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

// Gives an empty string on failure, not the path itself; the callers test for that before they
// build on the result.
std::string realPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool hostIsRemovable(const MountEntry& entry)
{
    if (underDirectory(entry.mountPoint, "/media") || underDirectory(entry.mountPoint, "/run/media"))
        return true;
    if (!startsWith(entry.source, "/dev/"))
        return false;
    // The source may be a link, such as one under /dev/mapper; sysfs lists block devices by the
    // kernel's name, so the link is resolved first.
    const std::string device = realPath(entry.source);
    if (device.empty())
        return false;
    const std::string name = device.substr(device.rfind('/') + 1);
    std::string sysDir = realPath("/sys/class/block/" + name);
    if (sysDir.empty())
        return false;
    // A partition's sysfs directory lies inside that of its disk, and the removable flag belongs
    // to the disk. For sdb1 the path ending in "sdb/sdb1" is therefore cut to "sdb".
    struct stat st {};
    if (::stat((sysDir + "/partition").c_str(), &st) == 0)
        sysDir = sysDir.substr(0, sysDir.rfind('/'));
    std::ifstream removable(sysDir + "/removable");
    int flag = 0;
    // A missing or unreadable flag fails the extraction and counts as not removable.
    return removable >> flag && flag == 1;
}

std::string hostLabelOf(const MountEntry& entry)
{
    if (!startsWith(entry.source, "/dev/"))
        return {};
    const std::string device = realPath(entry.source);
    DIR* dir = ::opendir("/dev/disk/by-label");
    if (!dir || device.empty()) {
        if (dir)
            ::closedir(dir);
        return {};
    }
    std::string label;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        // Each entry is a link named after a label, so the search runs backwards: resolve the
        // links until one leads to the same device node. Both sides must be fully resolved for the
        // comparison to hold.
        if (realPath("/dev/disk/by-label/" + name) == device) {
            label = decodeUdevName(name);
            break;
        }
    }
    ::closedir(dir);
    return label;
}

bool hostIsDirectory(const std::string& path)
{
    struct stat st {};
    // Links are followed, and a path that cannot be looked at counts as no directory.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool MountClassifier::isNetworkType(const std::string& fsType)
{
    static const std::set<std::string> network = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "9p", "davfs", "glusterfs",
        "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.curlftpfs", "fuse.gcsfuse", "fuse.glusterfs",
        "fuse.davfs2", "fuse.smbnetfs", "fuse.cephfs", "fuse.afpfs", "fuse.ftpfs", "fuse.httpfs"};
    // Matches the whole type name, FUSE subtype included. mergeMounts relies on this list to
    // decide which mount points it may look at, so a network type left out of it would be given to
    // facts.isDirectory.
    return network.count(fsType) > 0;
}

bool MountClassifier::isPseudoType(const std::string& fsType)
{
    static const std::set<std::string> pseudo = {
        "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup", "cgroup2", "securityfs",
        "pstore", "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs", "bpf",
        "binfmt_misc", "autofs", "rpc_pipefs", "nsfs", "efivarfs", "selinuxfs", "overlay", "squashfs",
        "nfsd", "fuse.gvfsd-fuse", "fuse.portal", "fuse.xdg-document-portal", "fuse.lxcfs", "none"};
    return pseudo.count(fsType) > 0;
}

bool MountClassifier::isSystemMountPoint(const std::string& mountPoint)
{
    for (const char* dir : {"/proc", "/sys", "/dev", "/boot/efi", "/snap"})
        if (underDirectory(mountPoint, dir))
            return true;
    // Removable media are mounted below /run/media, so that branch is exempt from the rule for
    // /run.
    return underDirectory(mountPoint, "/run") && !underDirectory(mountPoint, "/run/media");
}

MountKind MountClassifier::classify(const MountEntry& entry)
{
    // Network types are settled before the source is tested, because a source such as
    // "server:/share" would fail the /dev/ test below and be skipped.
    if (isNetworkType(entry.fsType))
        return isSystemMountPoint(entry.mountPoint) ? MountKind::Skip : MountKind::Remote;
    if (isPseudoType(entry.fsType) || isSystemMountPoint(entry.mountPoint))
        return MountKind::Skip;
    if (!startsWith(entry.source, "/dev/"))
        return MountKind::Skip;
    if (entry.fsType == "iso9660" || entry.fsType == "udf")
        return MountKind::CdRom;
    return MountKind::Local;
}

MountFacts MountFacts::host()
{
    return {hostIsRemovable, hostLabelOf, hostIsDirectory};
}

std::vector<MountEntry> readMountTable(const std::string& file)
{
    std::vector<MountEntry> entries;
    // A file that cannot be opened gives an empty list, from which mergeMounts still makes a
    // volume for "/".
    FILE* f = ::setmntent(file.c_str(), "r");
    if (!f)
        return entries;
    mntent buffer {};
    std::array<char, 4096> strings {};
    // The fields of the returned entry point into the shared string buffer, which the next call
    // overwrites, so they are copied into strings at once.
    while (mntent* m = ::getmntent_r(f, &buffer, strings.data(), static_cast<int>(strings.size())))
        entries.push_back({m->mnt_fsname, m->mnt_dir, m->mnt_type});
    ::endmntent(f);
    return entries;
}

void mergeMounts(DriveTable& table, const std::vector<MountEntry>& mounts, const MountFacts& facts)
{
    // The volumes of this mount table, "/" first, then by mount point; no device or directory twice.
    std::vector<MountEntry> volumes;
    const MountEntry* rootEntry = nullptr;
    for (const MountEntry& m : mounts)
        if (m.mountPoint == "/")
            rootEntry = &m;  // the last mount of "/" is the one in force
    std::vector<MountEntry> sorted;
    for (const MountEntry& m : mounts)
        if (m.mountPoint != "/" && MountClassifier::classify(m) != MountKind::Skip)
            sorted.push_back(m);
    // Letters are handed out in this order, and it also decides which of several mounts of one
    // source stays.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const MountEntry& a, const MountEntry& b) { return a.mountPoint < b.mountPoint; });
    std::set<std::string> seenSources, seenPoints;
    // The table gets a root volume even if no line names "/". The root also bypasses classify,
    // which would skip a root of type overlay, for example.
    MountEntry root = rootEntry ? *rootEntry : MountEntry{"/", "/", ""};
    volumes.push_back(root);
    seenPoints.insert("/");
    if (startsWith(root.source, "/dev/"))
        seenSources.insert(root.source);
    for (const MountEntry& m : sorted) {
        // With /dev/sdb1 mounted at /data and at /srv/data, only /data is kept. The root's device
        // is already in the set, so a second mount of it elsewhere gets no letter.
        if (seenPoints.count(m.mountPoint) || seenSources.count(m.source))
            continue;
        // A network mount point is never looked at: a dead server would hang the look.
        if (facts.isDirectory && !MountClassifier::isNetworkType(m.fsType) && !facts.isDirectory(m.mountPoint))
            continue;
        seenPoints.insert(m.mountPoint);
        seenSources.insert(m.source);
        volumes.push_back(m);
    }

    // Drives already in the table keep their letters; gone volumes lose only their medium.
    std::set<std::string> present;
    for (const MountEntry& v : volumes)
        present.insert(v.mountPoint);
    for (int i = 0; i < 26; ++i) {
        // Drives are matched by mount point, not by source. The flag is set both ways, so a volume
        // mounted again at its old place gets its medium back under the same letter.
        if (Drive* d = table.find(static_cast<char>('A' + i)))
            d->hasMedium = present.count(d->hostRoot) > 0;
    }
    for (const MountEntry& v : volumes) {
        bool known = false;
        for (int i = 0; i < 26 && !known; ++i) {
            const Drive* d = table.find(static_cast<char>('A' + i));
            known = d && d->hostRoot == v.mountPoint;
        }
        if (known)
            continue;
        // The root takes C: only while that letter is free; otherwise it queues for the next free
        // one like the others.
        const std::optional<char> letter = v.mountPoint == "/" && !table.find('C') ? std::optional<char>('C')
                                                                                   : table.nextFreeLetter();
        // Once the letters run out, the remaining volumes are left out; drives already in the
        // table were updated above.
        if (!letter)
            break;
        Drive drive;
        drive.hostRoot = v.mountPoint;
        drive.source = v.source;
        // The root is forced to Local for the same reason that it bypassed the filter, and below
        // it becomes Fixed without isRemovable being asked.
        const MountKind kind = v.mountPoint == "/" ? MountKind::Local : MountClassifier::classify(v);
        if (kind == MountKind::Remote)
            drive.type = DriveType::Remote;  // never looked at: a label read could hang on a dead server
        else if (kind == MountKind::CdRom)
            drive.type = DriveType::CdRom;
        else
            drive.type = v.mountPoint != "/" && facts.isRemovable && facts.isRemovable(v) ? DriveType::Removable
                                                                                         : DriveType::Fixed;
        // An unset callback is allowed and leaves the label as the new drive has it.
        if (kind != MountKind::Remote && facts.labelOf)
            drive.label = facts.labelOf(v);
        table.set(*letter, std::move(drive));
    }
}

}  // namespace platform
