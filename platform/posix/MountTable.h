#pragma once
// Builds the default drive table from the host's mount table. Like every file of posix/, this is
// Linux: /proc/self/mounts, udev's escapes in /dev/disk/by-label and /sys/block's removable flag.

#include "platform/DriveTable.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

// One line of the mount table, escapes such as \040 already decoded.
struct MountEntry {
    std::string source;      // device or server share
    std::string mountPoint;  // where it is mounted
    std::string fsType;      // file-system type, e.g. ext4, nfs4, fuse.sshfs
};

// What a mount is to the drive table.
enum class MountKind { Skip, Local, CdRom, Remote };

// Sorts mounts into volumes worth a drive letter and everything else.
class MountClassifier {
public:
    static MountKind classify(const MountEntry& entry);
    static bool isNetworkType(const std::string& fsType);
    static bool isPseudoType(const std::string& fsType);
    static bool isSystemMountPoint(const std::string& mountPoint);
};

// Host facts the table needs about a mount; replaceable in tests.
struct MountFacts {
    std::function<bool(const MountEntry&)> isRemovable;
    std::function<std::string(const MountEntry&)> labelOf;
    std::function<bool(const std::string&)> isDirectory;
    static MountFacts host();
};

// Reads a mount table file (default: the process's own) with getmntent.
std::vector<MountEntry> readMountTable(const std::string& file = "/proc/self/mounts");

// Gives every new volume of `mounts` a letter in `table`: "/" is C:, the others take the next
// free letters in the order of their mount points. Volumes already in the table keep their
// letters; those no longer mounted become drives without medium.
void mergeMounts(DriveTable& table, const std::vector<MountEntry>& mounts, const MountFacts& facts);

}  // namespace platform
