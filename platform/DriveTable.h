#pragma once
// The 26 drive letters A..Z, each empty or mapped onto a host directory.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Drive type codes, numbered as the Windows drive types are.
enum class DriveType : int {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

// One drive: the host directory that is its root, its type and its volume label.
struct Drive {
    std::string hostRoot;   // absolute host path of the root (HostPath.h), no trailing separator but a root's
    DriveType type = DriveType::Fixed;
    std::string label;      // volume label, empty when the volume has none
    std::string source;     // what is mounted there (device or server share); used to spot duplicates
    bool hasMedium = true;  // false: the letter stays, but the drive cannot be entered
};

class DriveTable {
public:
    // Puts a drive on a letter (a..z or A..Z); the host root is made absolute and normalised.
    void set(char letter, Drive drive);
    void clear(char letter);
    // The drive on a letter, or nullptr when the slot is empty or the letter is no letter.
    const Drive* find(char letter) const;
    Drive* find(char letter);
    // Bit i set when drive 'A'+i exists (with or without medium).
    std::uint32_t logicalDrives() const;
    // The letter whose root is the longest whole-component prefix of an absolute host path.
    std::optional<char> driveOf(const std::string& hostPath) const;
    // The first free letter from C: on, or nullopt when C..Z are all taken.
    std::optional<char> nextFreeLetter() const;
    bool empty() const;

private:
    std::array<std::optional<Drive>, 26> slots_{};
};

// Index 0..25 of a drive letter of either case, or -1.
int driveIndex(char letter);

// The drive table of this host as it is now: on POSIX from the mount table, on Windows from the
// system's own drives.
DriveTable hostDriveTable();

}  // namespace platform
