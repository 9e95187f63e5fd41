#pragma once
// What a volume does with file times, by its file-system type (statfs) and, for FUSE, the type
// the mount table gives: the range of seconds it stores, and whether its birth times come from
// this machine's own clock, so that they can tell a file born after a listing (posix/ only).

#include <cstdint>
#include <string>

namespace platform::host {

struct VolumeTimes {
    std::int64_t earliest = 0;  // seconds since 1970, both ends stored
    std::int64_t latest = 0;
    bool birthTimesOwn = false;  // a local volume whose birth times the kernel sets itself
};

// Seconds that every volume of the table stores (1980-01-01 to 2038-01-19 UTC): a time within
// them needs no look at the volume.
bool fitsEveryVolume(std::int64_t seconds);

// The table's row for a file-system type; `givesBirthTime`: statx gave a birth time (ext4
// without one has 128-byte inodes and 32-bit times); `mountType`: the mount table's type for FUSE.
VolumeTimes volumeTimesOfType(std::uint64_t statfsType, bool givesBirthTime, const std::string& mountType);

// The same for the volume an open descriptor lies on. `mountId`: statx's mount id, 0 when unknown.
VolumeTimes volumeTimesOf(int fd, bool givesBirthTime, std::uint64_t mountId);

// The type /proc/self/mountinfo gives the mount `mountId` ("fuse.bindfs", "fuseblk"); empty when
// it is not found.
std::string mountTypeOf(std::uint64_t mountId);

}  // namespace platform::host
