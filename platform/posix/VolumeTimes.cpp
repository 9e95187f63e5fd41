#include "VolumeTimes.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/vfs.h>

namespace platform::host {

namespace {

constexpr std::int64_t kSigned32Earliest = -2147483648LL;  // 1901-12-13 20:45:52
constexpr std::int64_t kSigned32Latest = 2147483647LL;     // 2038-01-19 03:14:07
constexpr std::int64_t kExt4Latest = 15032385535LL;        // 2446-05-10 22:38:55
constexpr std::int64_t kXfsBigtimeLatest = 16299260424LL;  // 2486-07-02 20:20:24
constexpr std::int64_t kFatEarliest = 315532800LL;         // 1980-01-01 00:00:00
constexpr std::int64_t kFatLatest = 4354819199LL;          // 2107-12-31 23:59:59
constexpr std::int64_t kNtfsEarliest = -11644473600LL;     // 1601-01-01 00:00:00
constexpr std::int64_t kNtfsLatest = 910692730085LL;       // 30828-09-14 02:48:05
constexpr std::int64_t kYear1 = -62135596800LL;            // 0001-01-01, for 64-bit seconds
constexpr std::int64_t kYear9999 = 253402300799LL;         // 9999-12-31 23:59:59

bool contains(const std::string& type, const char* part)
{
    return type.find(part) != std::string::npos;
}

}  // namespace

bool fitsEveryVolume(std::int64_t seconds)
{
    return seconds >= kFatEarliest && seconds <= kSigned32Latest;
}

VolumeTimes volumeTimesOfType(std::uint64_t statfsType, bool givesBirthTime, const std::string& mountType)
{
    switch (statfsType) {
    case 0xEF53:  // ext2, ext3, ext4: 256-byte inodes carry birth times and 34-bit seconds
        return givesBirthTime ? VolumeTimes{kSigned32Earliest, kExt4Latest, true}
                              : VolumeTimes{kSigned32Earliest, kSigned32Latest, false};
    case 0x58465342:  // xfs (bigtime, the default since 2021; an older volume is caught by the read-back)
        return {kSigned32Earliest, kXfsBigtimeLatest, givesBirthTime};
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // f2fs
    case 0xCA451A4E:  // bcachefs
    case 0x2FC12FC1:  // zfs
        return {kYear1, kYear9999, givesBirthTime};
    case 0x794C7630:  // overlayfs, as the ext4 most of them lie on
        return {kSigned32Earliest, kExt4Latest, givesBirthTime};
    case 0x4D44:      // msdos, vfat
    case 0x2011BAB0:  // exfat
        return {kFatEarliest, kFatLatest, false};
    case 0x7366746E:  // ntfs3
    case 0x5346544E:  // ntfs
        return {kNtfsEarliest, kNtfsLatest, false};
    case 0x65735546:  // FUSE: what the mount table calls it
        if (contains(mountType, "fat"))
            return {kFatEarliest, kFatLatest, false};
        if (contains(mountType, "ntfs"))
            return {kNtfsEarliest, kNtfsLatest, false};
        // ntfs-3g and exfat-fuse both mount as plain fuseblk, and exfat-fuse reads back from its
        // cache whatever it was given while the disk keeps 1980 to 2107: what both hold.
        if (mountType == "fuseblk")
            return {kFatEarliest, kFatLatest, false};
        // SFTP carries unsigned 32-bit seconds, and sshfs turns 0 into the time of the call.
        if (mountType == "fuse.sshfs")
            return {1, kSigned32Latest, false};
        return {kSigned32Earliest, kSigned32Latest, false};
    default:  // unknown, network volumes among them: 32-bit seconds
        return {kSigned32Earliest, kSigned32Latest, false};
    }
}

std::string mountTypeOf(std::uint64_t mountId)
{
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    const std::string id = std::to_string(mountId) + ' ';
    while (std::getline(in, line)) {
        if (line.compare(0, id.size(), id) != 0)
            continue;
        // "36 35 98:0 /root /mnt rw,noatime master:1 - fuse.bindfs source rw": the type follows " - ".
        const auto dash = line.find(" - ");
        if (dash == std::string::npos)
            return {};
        std::istringstream rest(line.substr(dash + 3));
        std::string type;
        rest >> type;
        return type;
    }
    return {};
}

VolumeTimes volumeTimesOf(int fd, bool givesBirthTime, std::uint64_t mountId)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return volumeTimesOfType(0, false, {});
    const auto type = static_cast<std::uint64_t>(static_cast<unsigned long>(fs.f_type)) & 0xFFFFFFFFu;
    return volumeTimesOfType(type, givesBirthTime, type == 0x65735546 && mountId ? mountTypeOf(mountId) : std::string());
}

}  // namespace platform::host
