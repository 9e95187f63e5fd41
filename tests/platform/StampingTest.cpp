#include "DateTimeValues.h"
#include "FixtureVolumes.h"
#include "platform/DirectoryHandle.h"
#include "platform/Errors.h"
#include "platform/FileStamp.h"
#include "platform/FileTimeShift.h"
#include "platform/LastWriteTime.h"
#include "platform/LocalTime.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>

using platform::FileStamp;
using testing_support::FixtureVolumes;
using testing_support::utcSeconds;
namespace error = platform::error;

namespace {

std::filesystem::path fsPath(const std::string& hostPath)
{
    // The bytes are taken as UTF-8. From a plain std::string, Windows would read them in its
    // current code page and miss names with other letters.
    return std::filesystem::path(std::u8string(hostPath.begin(), hostPath.end()));
}

// A file's last-write time in seconds since 1970, as the standard library reads it.
std::int64_t lastWriteSeconds(const std::string& path)
{
    // The standard leaves the zero point of file_clock open, so the time is converted to the
    // system clock, which counts from 1970.
    const auto sys = std::chrono::file_clock::to_sys(std::filesystem::last_write_time(fsPath(path)));
    // floor goes to the earlier second also before 1970, where a plain cast would round towards
    // zero.
    return std::chrono::floor<std::chrono::seconds>(sys).time_since_epoch().count();
}

// Takes every write bit away: the read-only attribute on Windows.
void makeReadOnly(const std::string& path)
{
    using std::filesystem::perms;
    // The remove option clears just these three bits and leaves the permissions to read as they
    // are.
    std::filesystem::permissions(fsPath(path), perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
}

std::string contentsOf(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk, so the comparison is byte for byte on
    // Windows too.
    std::ifstream in(fsPath(path), std::ios::binary);
    std::ostringstream out;
    // For an empty file nothing is inserted, and the result is an empty string.
    out << in.rdbuf();
    return out.str();
}

}  // namespace

// What stamping does on every host: the chosen local time by the stamped date's zone rule onto
// exactly the named file of the held directory, and a refusal for what it must not touch.
class StampingTest : public ::testing::Test {
protected:
    // The order matters: install makes the root the current directory, and openCurrent then opens
    // whatever is current.
    void SetUp() override
    {
        root = volumes.addDrive('C');
        volumes.install(root);
        // A fixed rule makes the expected UTC times independent of the zone of the machine that
        // runs the tests.
        platform::overrideTimeZone(platform::ZoneRule{60, 60, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0}});  // Berlin
        ASSERT_EQ(handle.openCurrent(), 0);
    }
    // The override holds for the whole process and would otherwise reach later tests. The
    // framework runs this also when an assertion in SetUp has failed.
    void TearDown() override { platform::overrideTimeZone(std::nullopt); }

    // Declared before the handle and so destroyed after it: the handle goes first, then the
    // volumes it is open on.
    FixtureVolumes volumes;
    // Host path of the root of drive C, used to make files and to read them without going through
    // the handle.
    std::string root;
    // Open on the root from SetUp on. The calls under test take this handle and a bare name, not a
    // full path.
    platform::DirectoryHandle handle;
};

TEST_F(StampingTest, TheFileGetsTheChosenLocalTimeInSummerAndInWinter)
{
    struct Case {
        platform::StampFields chosen;
        std::int64_t utc;
    };
    const Case cases[] = {
        {{2024, 5, 17, 14, 7, 58}, utcSeconds(2024, 5, 17, 12, 7, 58)},   // summer time: +2
        {{2024, 12, 24, 18, 0, 0}, utcSeconds(2024, 12, 24, 17, 0, 0)},   // winter time: +1
        {{1980, 1, 1, 0, 0, 0}, utcSeconds(1979, 12, 31, 23, 0, 0)},
        {{2099, 12, 31, 23, 59, 58}, utcSeconds(2099, 12, 31, 22, 59, 58)},
    };
    const std::string brief = FixtureVolumes::makeFile(root, "brief.txt", "Liebe Anna,");
    const std::string nachbar = FixtureVolumes::makeFile(root, "nachbar.txt", "daneben");
    // The neighbour's time is taken before the loop, to show afterwards that stamping touched the
    // named file alone.
    const std::int64_t nachbarBefore = lastWriteSeconds(nachbar);
    for (const Case& k : cases) {
        // The rows stamp the same file one after another, so a later stamp has to replace an
        // earlier one, also with an older time such as 1980 after 2024.
        EXPECT_EQ(platform::setLastWriteTime(handle, "brief.txt", platform::packFileStamp(k.chosen)), 0)
            << testing_support::stampText(k.chosen);
        EXPECT_EQ(lastWriteSeconds(brief), k.utc) << testing_support::stampText(k.chosen);
    }
    EXPECT_EQ(contentsOf(brief), "Liebe Anna,");
    EXPECT_EQ(lastWriteSeconds(nachbar), nachbarBefore);
}

TEST_F(StampingTest, WhatMustNotBeStampedIsRefusedAndKeepsItsTime)
{
    FixtureVolumes::makeFile(root, "brief.txt");
    const std::string readOnly = FixtureVolumes::makeFile(root, "alt.txt");
    makeReadOnly(readOnly);
    FixtureVolumes::makeDir(root, "ordner");
    // This file does exist, so the refusal of "unter/brief.txt" below comes from the slash in the
    // name and not from a missing file.
    FixtureVolumes::makeFile(root, "unter/brief.txt");
    const FileStamp stamp = platform::packFileStamp({2024, 5, 17, 14, 7, 58});
    struct Case {
        const char* what;
        const char* name;
        int error;
        FileStamp stamp;
    };
    // On Linux an owner may set the time of a file without write permission, and root that of any
    // file, so AccessDenied cannot be left to the host's call that sets times. A name in other
    // case must fail even where the host itself ignores case.
    const Case cases[] = {
        {"missing name", "fehlt.txt", error::NotFound, stamp},
        {"name in other case than on disk", "BRIEF.TXT", error::NotFound, stamp},
        {"read-only file, whatever the caller may", "alt.txt", error::AccessDenied, stamp},
        {"directory", "ordner", error::IsDirectory, stamp},
        {"path instead of a bare name", "unter/brief.txt", error::InvalidArgument, stamp},
        {"empty name", "", error::InvalidArgument, stamp},
        {"zero stamp", "brief.txt", error::InvalidArgument, platform::kZeroStamp},
        {"stamp of 30 February", "brief.txt", error::InvalidArgument, platform::packFileStamp({2023, 2, 30, 12, 0, 0})},
    };
    // Reads the four entries in a fixed order, so that one comparison of the two lists shows a
    // change in any of them, the directory included.
    const auto timesOf = [&] {
        std::vector<std::int64_t> times;
        for (const char* name : {"brief.txt", "alt.txt", "ordner", "unter/brief.txt"})
            times.push_back(lastWriteSeconds(FixtureVolumes::join(root, name)));
        return times;
    };
    const auto before = timesOf();
    for (const Case& k : cases)
        EXPECT_EQ(platform::setLastWriteTime(handle, k.name, k.stamp), k.error) << k.what;
    EXPECT_EQ(timesOf(), before);

    // A handle that was never opened gives BadHandle, although the name and the stamp are both
    // good.
    platform::DirectoryHandle closed;
    EXPECT_EQ(platform::setLastWriteTime(closed, "brief.txt", stamp), error::BadHandle);
}

TEST_F(StampingTest, AStampTellsWhatItChangedAndIsTakenBackExactly)
{
    FixtureVolumes::makeFile(root, "brief.txt", "Liebe Anna,");
    FixtureVolumes::makeFile(root, "nachbar.txt", "daneben");
    // The times the files got on being written, fractions of a second included.
    platform::FileTime briefBefore, nachbarBefore;
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", briefBefore), 0);
    ASSERT_EQ(platform::getLastWriteTime(handle, "nachbar.txt", nachbarBefore), 0);
    const FileStamp stamp = platform::packFileStamp({2024, 5, 17, 14, 7, 58});
    // Whole seconds, with no nanoseconds: what the stamp should leave, while the times before it
    // may carry a fraction that the restore has to bring back.
    const platform::FileTime stampedTime{utcSeconds(2024, 5, 17, 12, 7, 58), 0};

    platform::StampedFile brief, again, nachbar;
    ASSERT_EQ(platform::setLastWriteTime(handle, "brief.txt", stamp, brief), 0);
    ASSERT_EQ(platform::setLastWriteTime(handle, "nachbar.txt", stamp, nachbar), 0);
    EXPECT_EQ(brief.previous, briefBefore);
    EXPECT_EQ(brief.stamped, stampedTime);
    platform::FileTime now;
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", now), 0);
    EXPECT_EQ(now, stampedTime);
    // The same file is known again by its identity, another one is not.
    ASSERT_EQ(platform::setLastWriteTime(handle, "brief.txt", stamp, again), 0);
    // Device and inode are compared as a pair, because an inode number is unique within one device
    // only. The record `again` found the stamped time as its previous one, so it is `brief` that
    // can lead back to the first time.
    EXPECT_EQ(std::pair(again.device, again.inode), std::pair(brief.device, brief.inode));
    EXPECT_NE(std::pair(nachbar.device, nachbar.inode), std::pair(brief.device, brief.inode));

    // The second stamp set the same time on the same file, so the first record still fits and is
    // accepted.
    EXPECT_EQ(platform::restoreLastWriteTime(handle, "brief.txt", brief), 0);
    EXPECT_EQ(platform::restoreLastWriteTime(handle, "nachbar.txt", nachbar), 0);
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", now), 0);
    EXPECT_EQ(now, briefBefore);
    ASSERT_EQ(platform::getLastWriteTime(handle, "nachbar.txt", now), 0);
    EXPECT_EQ(now, nachbarBefore);
    EXPECT_EQ(contentsOf(FixtureVolumes::join(root, "brief.txt")), "Liebe Anna,");
}

TEST_F(StampingTest, AStampIsTakenBackOnlyFromTheSameFileStillCarryingTheStampedTime)
{
    const FileStamp stamp = platform::packFileStamp({2024, 5, 17, 14, 7, 58});
    const auto removeFile = [](const std::string& path) { std::filesystem::remove(fsPath(path)); };
    struct Case {
        const char* what;
        // Runs between the stamp and the attempt to take it back. It gets the held directory for
        // calls by bare name and its host path for changes made through the standard library.
        std::function<void(const platform::DirectoryHandle&, const std::string& dir)> afterStamp;
        int error;
    };
    const Case cases[] = {
        {"stamped again since",
         [](const platform::DirectoryHandle& h, const std::string&) {
             // The file is still the same one, but its time is now that of 18 May and no longer
             // the recorded one. Restoring would wipe out the later stamp.
             platform::setLastWriteTime(h, "brief.txt", platform::packFileStamp({2024, 5, 18, 9, 0, 0}));
         },
         error::Stale},
        {"replaced by another file carrying the stamped time",
         [&](const platform::DirectoryHandle& h, const std::string& d) {
             // Written beside it and renamed over it, as editors save.
             FixtureVolumes::makeFile(d, "brief.neu", "Neuling");
             // The new file gets the very time that was recorded, so the time alone cannot tell
             // the two apart and the identity has to.
             platform::setLastWriteTime(h, "brief.neu", stamp);
             std::filesystem::rename(fsPath(FixtureVolumes::join(d, "brief.neu")),
                                     fsPath(FixtureVolumes::join(d, "brief.txt")));
         },
         error::Stale},
        {"removed",
         [&](const platform::DirectoryHandle&, const std::string& d) { removeFile(FixtureVolumes::join(d, "brief.txt")); },
         error::NotFound},
        {"made read-only",
         [](const platform::DirectoryHandle&, const std::string& d) {
             // Identity and time still fit here. The refusal comes from the missing write
             // permission, as it does for a first stamp.
             makeReadOnly(FixtureVolumes::join(d, "brief.txt"));
         },
         error::AccessDenied},
        {"replaced by a directory",
         [&](const platform::DirectoryHandle&, const std::string& d) {
             // The file has to go first, since a directory cannot be made under a name that is
             // taken.
             removeFile(FixtureVolumes::join(d, "brief.txt"));
             FixtureVolumes::makeDir(d, "brief.txt");
         },
         error::IsDirectory},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A directory of its own for each case, "fall1", "fall2" and so on, keeps a removed or
        // read-only brief.txt out of the next case.
        const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
        FixtureVolumes::makeFile(dir, "brief.txt", "Inhalt");
        FixtureVolumes::makeFile(dir, "nachbar.txt", "daneben");
        platform::DirectoryHandle held;
        ASSERT_EQ(held.open(dir), 0);
        platform::StampedFile brief, nachbar;
        ASSERT_EQ(platform::setLastWriteTime(held, "brief.txt", stamp, brief), 0);
        // The neighbour is stamped by the same call and left alone by the case, so its restore
        // shows that a refusal for one file does not hinder another.
        ASSERT_EQ(platform::setLastWriteTime(held, "nachbar.txt", stamp, nachbar), 0);
        k.afterStamp(held, dir);
        platform::FileTime changed{};
        // Taken after the change and before the restore. A directory's time can be read too, so
        // this is false just for the removed file, which has no time to compare later.
        const bool briefThere = platform::getLastWriteTime(held, "brief.txt", changed) == 0;

        // The entry the case changed is left alone with its code; its neighbour is taken back.
        EXPECT_EQ(platform::restoreLastWriteTime(held, "brief.txt", brief), k.error);
        EXPECT_EQ(platform::restoreLastWriteTime(held, "nachbar.txt", nachbar), 0);
        platform::FileTime now{};
        if (briefThere) {
            EXPECT_EQ(platform::getLastWriteTime(held, "brief.txt", now), 0);
            // Not merely the error code counts: a refused restore must leave the time it found.
            EXPECT_EQ(now, changed);
        }
        ASSERT_EQ(platform::getLastWriteTime(held, "nachbar.txt", now), 0);
        EXPECT_EQ(now, nachbar.previous);
    }
}

TEST_F(StampingTest, ANameListedAndReplacedSinceIsRefusedAsStale)
{
    // Listed, then brief.txt is replaced by a new file under its name, as editors save: the
    // stamp with the identities listed refuses brief.txt and stamps nachbar.txt.
    const FileStamp stamp = platform::packFileStamp({2024, 5, 17, 14, 7, 58});
    FixtureVolumes::makeFile(root, "brief.txt", "Inhalt");
    FixtureVolumes::makeFile(root, "nachbar.txt", "daneben");
    std::vector<std::string> names;
    std::vector<platform::FileIdentity> identities;
    // One call fills both lists, and identities[i] belongs to names[i]. The loop below relies on
    // that pairing.
    ASSERT_EQ(handle.listFiles(names, &identities), 0);
    ASSERT_EQ(names.size(), 2u);
    ASSERT_EQ(identities.size(), 2u);
    EXPECT_NE(identities[0], identities[1]);
    // The new file is made while the old one still exists, so the two cannot share an inode
    // number. Removing first and creating afterwards could hand out the old number again.
    FixtureVolumes::makeFile(root, "brief.neu", "Neuling");
    std::filesystem::rename(fsPath(FixtureVolumes::join(root, "brief.neu")), fsPath(FixtureVolumes::join(root, "brief.txt")));
    platform::FileTime before{};
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", before), 0);

    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        platform::StampedFile stamped;
        // The first member is the fixed last-write time, here the stamp turned into an instant by
        // the zone rule. Dereferencing the unpacked fields is fine because 17 May 2024 is a valid
        // date.
        const platform::StampTimes times{{platform::instantOfLocalTime(*platform::unpackFileStamp(stamp)), 0}, {}, {}};
        // The expected code is chosen by name, since the order of the listing is not fixed.
        EXPECT_EQ(platform::setLastWriteTime(handle, names[i], identities[i], times, stamped),
                  names[i] == "brief.txt" ? error::Stale : 0);
    }
    platform::FileTime now{};
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", now), 0);
    EXPECT_EQ(now, before);
    ASSERT_EQ(platform::getLastWriteTime(handle, "nachbar.txt", now), 0);
    EXPECT_EQ(now, (platform::FileTime{utcSeconds(2024, 5, 17, 12, 7, 58), 0}));
}

TEST_F(StampingTest, TheTimeOfANameIsReadByTheSameRulesAsAStamp)
{
    FixtureVolumes::makeFile(root, "brief.txt");
    FixtureVolumes::makeDir(root, "ordner");
    ASSERT_EQ(platform::setLastWriteTime(handle, "brief.txt", platform::packFileStamp({2024, 12, 24, 18, 0, 0})), 0);
    const platform::DirectoryHandle closed;
    struct Case {
        // A pointer lets the rows name the open and the closed handle without making copies.
        const platform::DirectoryHandle* directory;
        const char* name;
        int error;
    };
    // Names are judged as for a stamp, but a directory's time may be read, while stamping one
    // gives IsDirectory. ".." and names with a slash are refused as arguments before any lookup:
    // "ordner/brief.txt" does not exist, yet the answer is not NotFound.
    const Case cases[] = {
        {&handle, "brief.txt", 0},
        {&handle, "ordner", 0},
        {&handle, "fehlt.txt", error::NotFound},
        {&handle, "BRIEF.TXT", error::NotFound},  // exactly as written, on every host
        {&handle, "..", error::InvalidArgument},
        {&handle, "ordner/brief.txt", error::InvalidArgument},
        {&handle, "", error::InvalidArgument},
        {&closed, "brief.txt", error::BadHandle},
    };
    for (const Case& k : cases) {
        platform::FileTime time{};
        EXPECT_EQ(platform::getLastWriteTime(*k.directory, k.name, time), k.error) << k.name;
        // The closed handle is tried with the same name, so the error is tested as well; in that
        // row no time was read.
        if (std::string(k.name) == "brief.txt" && k.error == 0) {
            EXPECT_EQ(time, (platform::FileTime{utcSeconds(2024, 12, 24, 17, 0, 0), 0}));
        }
    }
}

// A listed stamp takes an instant to the nanosecond (Windows keeps 100 ns), or works its time
// out from the file's own as its look finds it; taking it back gives the time the look saw.
TEST_F(StampingTest, AListedStampTakesAnInstantOrWorksItOutFromTheFilesOwnTime)
{
    FixtureVolumes::makeFile(root, "brief.txt", "Inhalt");
    std::vector<std::string> names;
    std::vector<platform::FileIdentity> identities;
    ASSERT_EQ(handle.listFiles(names, &identities), 0);
    // With exactly one name listed, identities[0] must be that of brief.txt. The calls below
    // depend on it.
    ASSERT_EQ(names, std::vector<std::string>{"brief.txt"});
    // The nanoseconds are a multiple of 100, so Windows can keep them without loss and one
    // expected value serves all hosts.
    const platform::FileTime start{utcSeconds(2024, 3, 30, 11, 0, 0), 123'456'700};
    platform::StampedFile stamped;
    ASSERT_EQ(platform::setLastWriteTime(handle, "brief.txt", identities[0], {start, {}, {}}, stamped), 0);
    platform::FileTime now{};
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", now), 0);
    EXPECT_EQ(now, start);

    struct Case {
        const char* what;
        platform::TimeSpan span;
        platform::FileTime expected;
    };
    // The rows build on one another: after the first the file stands at start + 3630 s, the second
    // adds 172800 s, and the third takes them off again. Changing their order would change the
    // expected times.
    const Case cases[] = {
        {"+1 h 30 s", {false, 0, 1, 0, 30}, {start.seconds + 3630, start.nanoseconds}},
        // Across the change to summer time: 48 hours, whatever the clock shows.
        {"+2 days", {false, 2, 0, 0, 0}, {start.seconds + 3630 + 2 * 86400, start.nanoseconds}},
        {"-2 days", {true, 2, 0, 0, 0}, {start.seconds + 3630, start.nanoseconds}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        platform::FileTime before{};
        ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", before), 0);
        platform::StampTimes times;
        // The function is given the time the file has when it is stamped, and its result becomes
        // the new time. Capturing k by reference is enough, because it is used within this pass of
        // the loop.
        times.fromOwn = [&k](const platform::FileTime& own) { return platform::shiftedBy(own, k.span); };
        ASSERT_EQ(platform::setLastWriteTime(handle, "brief.txt", identities[0], times, stamped), 0);
        ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", now), 0);
        EXPECT_EQ(now, k.expected);
        // The record holds the time passed to the function, so taking the stamp back undoes
        // exactly this shift.
        EXPECT_EQ(stamped.previous, before);
        EXPECT_EQ(stamped.stamped, k.expected);
    }
    // Each stamp has overwritten the record, so it describes the last row, -2 days. Taking it back
    // leads to the time after the second row and not to the start.
    ASSERT_EQ(platform::restoreLastWriteTime(handle, "brief.txt", stamped), 0);
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", now), 0);
    EXPECT_EQ(now, (platform::FileTime{start.seconds + 3630 + 2 * 86400, start.nanoseconds}));

    // A time the shift cannot give refuses the stamp, and nothing changes.
    platform::StampTimes beyond;
    beyond.fromOwn = [](const platform::FileTime&) { return std::optional<platform::FileTime>{}; };
    platform::FileTime before{};
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", before), 0);
    // Stamping keeps the file's identity, so the one listed at the beginning still fits, and
    // OutOfRange comes from the empty result of the function alone.
    EXPECT_EQ(platform::setLastWriteTime(handle, "brief.txt", identities[0], beyond, stamped), error::OutOfRange);
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", now), 0);
    EXPECT_EQ(now, before);
}

// Every stamp is read back: a volume that drops it (played by the test step after the stamp) is
// a failure with its own code and the file keeps its time; one that rounds it is a success whose
// record holds the stored time, and taking it back gives the old time exactly.
TEST_F(StampingTest, AStampIsReadBackAndWhatTheVolumeStoredDecides)
{
    const std::string path = FixtureVolumes::makeFile(root, "brief.txt", "Inhalt");
    platform::FileTime before{};
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", before), 0);
    const auto setTime = [&](std::int64_t seconds) {
        const auto sys = std::chrono::sys_seconds(std::chrono::seconds(seconds));
        std::filesystem::last_write_time(fsPath(path), std::chrono::file_clock::from_sys(sys));
    };
    const platform::FileTime asked{utcSeconds(2024, 5, 17, 12, 7, 58), 500'000'000};
    std::vector<std::string> names;
    std::vector<platform::FileIdentity> identities;
    ASSERT_EQ(handle.listFiles(names, &identities), 0);
    ASSERT_EQ(names.size(), 1u);
    platform::StampedFile stamped;

    platform::setBetweenStampAndReadBack([&](bool) { setTime(before.seconds); });
    EXPECT_EQ(platform::setLastWriteTime(handle, "brief.txt", identities[0], {asked, {}, {}}, stamped), error::NotStored);
    platform::FileTime now{};
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", now), 0);
    EXPECT_EQ(now.seconds, before.seconds);
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", before), 0);

    platform::setBetweenStampAndReadBack([&](bool) { setTime(asked.seconds / 2 * 2); });  // FAT's 2 s
    EXPECT_EQ(platform::setLastWriteTime(handle, "brief.txt", identities[0], {asked, {}, {}}, stamped), 0);
    platform::setBetweenStampAndReadBack({});
    EXPECT_EQ(stamped.stamped, (platform::FileTime{asked.seconds / 2 * 2, 0}));
    EXPECT_EQ(platform::restoreLastWriteTime(handle, "brief.txt", stamped), 0);
    ASSERT_EQ(platform::getLastWriteTime(handle, "brief.txt", now), 0);
    EXPECT_EQ(now, before);
}
