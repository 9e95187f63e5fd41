#pragma once
// Plain values that the platform's calls and their callers share, above and below the host seam
// (Host.h): attribute bits, a host's handle on a directory, what a directory is opened for, a
// file's last-write time, which object a listed name stood for, where a listing hands its names,
// and what one stamp changed. Includes nothing of ours.

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

// Attribute bits, valued as the Windows file attributes are.
namespace attr {
constexpr std::uint32_t ReadOnly = 0x01;
constexpr std::uint32_t Hidden = 0x02;
constexpr std::uint32_t System = 0x04;
constexpr std::uint32_t Directory = 0x10;
constexpr std::uint32_t Archive = 0x20;
constexpr std::uint32_t Normal = 0x80;
constexpr std::uint32_t Invalid = 0xFFFFFFFFu;
}  // namespace attr

// A host's handle on an open directory: a descriptor on POSIX, a HANDLE on Windows.
using NativeHandle = std::intptr_t;
// Neither a valid descriptor nor a valid HANDLE.
inline constexpr NativeHandle kNoHandle = -1;

// What a directory is opened for.
enum class DirectoryUse {
    Enter,  // entering and names relative to it; one that may be entered but not read is held
            // all the same, and its listing then fails with AccessDenied
    Read,   // reading its entries
};

// A last-write time to the nanosecond: seconds since 1 January 1970 00:00 UTC and the
// nanoseconds within that second.
struct FileTime {
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = 0;
    bool operator==(const FileTime&) const = default;
};

// Which object a directory entry was when it was listed: the entry itself (for a link, the link's
// own inode) and, for a link, the file it reached then, and when its listing began. The file list
// keeps one for every name it shows, so it stays small (48 bytes).
struct FileIdentity {
    std::uint64_t device = 0;  // on Windows the volume's serial number
    std::uint64_t inode = 0;   // on Windows the file index
    std::uint64_t targetDevice = 0;  // a link's target; 0 for an entry that is no link
    std::uint64_t targetInode = 0;
    bool isLink = false;
    bool known = false;  // false: nothing was recorded, and nothing is compared
    // Nanoseconds since 1970 when the listing began to read the directory: a file born at or
    // after it is not the one listed. 0: not noted.
    std::int64_t listedAt = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Takes the names a file listing finds, one at a time, as the directory gives them, so the
// caller keeps them in whatever form it holds them; a name is valid only during the call.
class ListedFileSink {
public:
    // `identity` is null when the listing was asked for none.
    virtual void add(std::string_view name, const FileIdentity* identity) = 0;
    // Where wanted, the same reading also tells the directory's subdirectories (links to
    // directories too, hidden ones too, not "." and ".."), with the attr:: bits a search of
    // subdirectories would give them, so that nobody needs to read the directory again for them.
    virtual bool wantsSubdirectories() const { return false; }
    virtual void addSubdirectory(std::string_view /*name*/, std::uint32_t /*attributes*/) {}

protected:
    ~ListedFileSink() = default;
};

// Which directory a walk below the listed one read: device and inode (on Windows the volume
// serial and the file index).
struct DirectoryIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const DirectoryIdentity&) const = default;
};

// What tells a file apart beyond device and inode: the file handle the kernel gives for it
// (name_to_handle_at), which carries the inode's generation, so an inode number used again for
// a new file does not pass for the old one. Empty where the file system gives none, or one
// longer than kept here.
struct FileHandleId {
    std::int32_t type = 0;
    std::uint8_t size = 0;  // 0: no handle
    std::array<std::uint8_t, 40> bytes{};
    bool operator==(const FileHandleId&) const = default;
};

// What one stamp changed: the entry the name was (its identity as the stamp found it) and the
// file it reached (a link's target), that file's last-write time before and the time the volume
// stored (read back after the stamp: the time asked, or that time rounded to the volume's
// resolution). Taking the stamp back requires the same entry, the same file and the stored time.
struct StampedFile {
    std::uint64_t device = 0;  // the file reached; on Windows the volume's serial number
    std::uint64_t inode = 0;   // on Windows the file index
    FileTime born;             // the file's birth time, where the volume gives one (hasBirth)
    bool hasBirth = false;
    FileHandleId handle;       // only where no birth time is given, and the file system gives one
    std::int64_t size = 0;     // compared instead where neither is had
    FileIdentity entry;        // the name's entry when it was stamped
    FileTime previous;
    FileTime stamped;
    bool directory = false;    // a directory was stamped (setDirectoryLastWriteTime)
};

}  // namespace platform
