// What the volume took is what a stamp reports: every stamp read back, a time the volume cannot
// hold refused before stamping, and undo giving back exactly the time it took away.
#include "FixtureVolumes.h"
#include "StampTestSupport.h"
#include "platform/DirectoryHandle.h"
#include "platform/Errors.h"
#include "platform/FileTimeShift.h"
#include "platform/LastWriteTime.h"
#include "platform/posix/VolumeTimes.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/vfs.h>

using platform::DirectoryHandle;
using platform::FileTime;
using testing_support::FileSnapshot;
using testing_support::FixtureVolumes;
using testing_support::kOldAccessNs;
using testing_support::kOldModificationNs;
using testing_support::makeOldFile;
using testing_support::setFileTimes;
namespace error = platform::error;

namespace {

constexpr std::int64_t kNs = 1'000'000'000;

// Wraps past 2262 as testing_support::nanoseconds does, so the two compare there too.
std::int64_t nsOf(const FileTime& t)
{
    return testing_support::nanoseconds({static_cast<time_t>(t.seconds), t.nanoseconds});
}

// The one listed file of a directory, with its identity.
struct Listed {
    DirectoryHandle handle;
    platform::FileIdentity identity;
};

Listed listOne(const std::string& dir)
{
    Listed listed;
    EXPECT_EQ(listed.handle.open(dir), 0);
    std::vector<std::string> names;
    std::vector<platform::FileIdentity> identities;
    EXPECT_EQ(listed.handle.listFiles(names, &identities), 0);
    EXPECT_EQ(names.size(), 1u);
    if (!identities.empty())
        listed.identity = identities[0];
    return listed;
}

// Resets the test step after each test.
struct ReadBackStep {
    explicit ReadBackStep(std::function<void(bool)> step) { platform::setBetweenStampAndReadBack(std::move(step)); }
    ~ReadBackStep() { platform::setBetweenStampAndReadBack({}); }
};

}  // namespace

class StampReadBackTest : public ::testing::Test {
protected:
    void SetUp() override { root = volumes.addDrive('C'); }

    FixtureVolumes volumes;
    std::string root;
    // 2024-05-17 12:07:58.123456789 UTC
    const FileTime asked{1'715'947'678, 123'456'789};
};

// The step after the stamp plays a volume: one that drops the time, cuts it to its range,
// rounds it to its resolution, or (as bindfs) drops only a change whose access time is left out.
TEST_F(StampReadBackTest, WhatTheVolumeStoredDecidesTheOutcomeAndADroppedStampLeavesTheOldTime)
{
    struct Case {
        const char* what;
        std::function<std::int64_t(bool accessGiven)> storedNs;  // what the "volume" keeps; <0: as set
        int result;
        std::int64_t modificationNs;  // the file's afterwards
        bool accessKept;              // its access time as before
    };
    const std::int64_t askedNs = nsOf(asked);
    const Case cases[] = {
        {"stored as asked", [](bool) { return -1; }, 0, askedNs, true},
        {"rounded to 2 s (FAT)", [&](bool) { return asked.seconds / 2 * 2 * kNs; }, 0, asked.seconds / 2 * 2 * kNs, true},
        {"rounded to 10 ms (exFAT)", [&](bool) { return askedNs / 10'000'000 * 10'000'000; }, 0,
         askedNs / 10'000'000 * 10'000'000, true},
        {"rounded up to 1 s", [&](bool) { return (asked.seconds + 1) * kNs; }, 0, (asked.seconds + 1) * kNs, true},
        {"dropped", [](bool) { return kOldModificationNs; }, error::NotStored, kOldModificationNs, true},
        {"cut to 2038", [](bool) { return 2'147'483'647 * kNs; }, error::NotStored, kOldModificationNs, true},
        {"dropped unless the access time is given (bindfs)",
         [](bool accessGiven) { return accessGiven ? -1 : kOldModificationNs; }, 0, askedNs, true},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
        const std::string path = makeOldFile(dir, "brief.txt", "Inhalt");
        Listed listed = listOne(dir);
        int steps = 0;
        ReadBackStep step([&](bool accessGiven) {
            ++steps;
            const std::int64_t stored = k.storedNs(accessGiven);
            if (stored >= 0)
                setFileTimes(path, FileSnapshot::of(path).accessNs, stored);
        });
        platform::StampedFile stamped;
        EXPECT_EQ(platform::setLastWriteTime(listed.handle, "brief.txt", listed.identity, {asked, {}, {}}, stamped),
                  k.result);
        const FileSnapshot after = FileSnapshot::of(path);
        EXPECT_EQ(after.modificationNs, k.modificationNs);
        EXPECT_EQ(after.accessNs, kOldAccessNs);
        EXPECT_EQ(after.contents, "Inhalt");
        if (k.result != 0)
            continue;
        // What undo and the status line go by is what the volume stored, and undo gives back
        // exactly the old time.
        EXPECT_EQ(nsOf(stamped.stamped), k.modificationNs);
        EXPECT_EQ(nsOf(stamped.previous), kOldModificationNs);
        platform::setBetweenStampAndReadBack({});
        EXPECT_EQ(platform::restoreLastWriteTime(listed.handle, "brief.txt", stamped), 0);
        EXPECT_EQ(FileSnapshot::of(path).modificationNs, kOldModificationNs);
        EXPECT_EQ(FileSnapshot::of(path).accessNs, kOldAccessNs);
    }
}

TEST_F(StampReadBackTest, AShiftBeyondWhatTheVolumeStoresIsRefusedBeforeStampingAndNothingChanges)
{
    struct statfs fs {};
    ASSERT_EQ(::statfs(root.c_str(), &fs), 0);
    struct statx looked {};
    const std::string probe = makeOldFile(root, "probe", "");
    ASSERT_EQ(::statx(AT_FDCWD, probe.c_str(), 0, STATX_BTIME, &looked), 0);
    if (static_cast<unsigned long>(fs.f_type) != 0xEF53 || !(looked.stx_mask & STATX_BTIME))
        GTEST_SKIP() << "the test directory lies on no ext4 volume with 256-byte inodes";
    struct Case {
        const char* what;
        platform::TimeSpan span;
        int result;
    };
    // The file's own time is 2002-03-04: -99 999 days gives 1728, +99 999 days 2275, +199 999
    // days 2549; ext4 keeps 1901-12-13 to 2446-05-10.
    const Case cases[] = {
        {"-99 999 days", {true, 99'999, 0, 0, 0}, error::BeyondVolume},
        {"+99 999 days", {false, 99'999, 0, 0, 0}, 0},
        {"+199 999 days", {false, 199'999, 0, 0, 0}, error::BeyondVolume},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
        const std::string path = makeOldFile(dir, "brief.txt", "Inhalt");
        Listed listed = listOne(dir);
        platform::StampTimes times;
        times.fromOwn = [&k](const FileTime& own) { return platform::shiftedBy(own, k.span); };
        platform::StampedFile stamped;
        EXPECT_EQ(platform::setLastWriteTime(listed.handle, "brief.txt", listed.identity, times, stamped), k.result);
        const std::int64_t now = FileSnapshot::of(path).modificationNs;
        if (k.result != 0) {
            EXPECT_EQ(now, kOldModificationNs);
            continue;
        }
        EXPECT_EQ(now, nsOf(stamped.stamped));
        EXPECT_EQ(platform::restoreLastWriteTime(listed.handle, "brief.txt", stamped), 0);
        EXPECT_EQ(FileSnapshot::of(path).modificationNs, kOldModificationNs);
    }
}

TEST_F(StampReadBackTest, TheVolumeTableGivesEachTypeItsRangeAndTellsWhoseBirthTimesAreOwn)
{
    using platform::host::volumeTimesOfType;
    struct Case {
        const char* what;
        std::uint64_t type;
        bool birth;
        const char* mountType;
        std::int64_t earliest, latest;
        bool own;
    };
    const Case cases[] = {
        {"ext4, 256-byte inodes", 0xEF53, true, "", -2147483648LL, 15032385535LL, true},
        {"ext4, 128-byte inodes", 0xEF53, false, "", -2147483648LL, 2147483647LL, false},
        {"vfat", 0x4D44, true, "", 315532800LL, 4354819199LL, false},
        {"exfat", 0x2011BAB0, false, "", 315532800LL, 4354819199LL, false},
        {"ntfs3", 0x7366746E, true, "", -11644473600LL, 910692730085LL, false},
        {"fusefat", 0x65735546, false, "fuse.fusefat", 315532800LL, 4354819199LL, false},
        // ntfs-3g and exfat-fuse alike; exfat-fuse reads back from its cache what its disk cuts.
        {"plain fuseblk", 0x65735546, true, "fuseblk", 315532800LL, 4354819199LL, false},
        {"sshfs: SFTP's unsigned seconds, 0 made now", 0x65735546, false, "fuse.sshfs", 1, 2147483647LL, false},
        {"bindfs", 0x65735546, true, "fuse.bindfs", -2147483648LL, 2147483647LL, false},
        {"nfs", 0x6969, false, "", -2147483648LL, 2147483647LL, false},
        {"unknown", 0x12345678, true, "", -2147483648LL, 2147483647LL, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto v = volumeTimesOfType(k.type, k.birth, k.mountType);
        EXPECT_EQ(v.earliest, k.earliest);
        EXPECT_EQ(v.latest, k.latest);
        EXPECT_EQ(v.birthTimesOwn, k.own);
    }
    EXPECT_TRUE(platform::host::fitsEveryVolume(315532800LL));
    EXPECT_TRUE(platform::host::fitsEveryVolume(2147483647LL));
    EXPECT_FALSE(platform::host::fitsEveryVolume(315532799LL));
    EXPECT_FALSE(platform::host::fitsEveryVolume(2147483648LL));
}
