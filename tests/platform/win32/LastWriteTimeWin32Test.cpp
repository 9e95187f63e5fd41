/*
 * Stamps real files on a Windows volume and checks that the write time becomes the expected one
 * and that refused calls change nothing. A test builds files with an old time, opens a
 * DirectoryHandle on their directory, records the state, calls setLastWriteTime() or
 * restoreLastWriteTime() and compares the state again. The fixture pins the time zone, so that the
 * packed local stamp and stampedTicks mean the same instant. Snapshots of whole directories also
 * catch changed neighbours and entries that were added or lost.
 */
#include "DateTimeValues.h"
#include "FixtureVolumes.h"
#include "Win32TestSupport.h"
#include "platform/DirectoryHandle.h"
#include "platform/Errors.h"
#include "platform/FileStamp.h"
#include "platform/LastWriteTime.h"
#include "platform/LocalTime.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using platform::DirectoryHandle;
using platform::FileStamp;
using testing_support::FixtureVolumes;
using namespace testing_support::win32;
namespace error = platform::error;

namespace {

// Every entry directly in a directory, by name, as the system tells it.
std::map<std::string, EntrySnapshot> snapshotDirectory(const std::string& dir)
{
    std::map<std::string, EntrySnapshot> entries;
    WIN32_FIND_DATAW data{};
    // A directory that cannot be searched gives an empty map, the same as one without entries.
    const HANDLE find = FindFirstFileW(longPath(FixtureVolumes::join(dir, "*")).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const std::string name = platform::win32::fromWide(data.cFileName, wcslen(data.cFileName));
        // The search supplies just the names; each entry's state is read through its own path. The
        // dot entries are the directory itself and its parent, so they are left out.
        if (name != "." && name != "..")
            entries[name] = EntrySnapshot::of(FixtureVolumes::join(dir, name));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return entries;
}

// A handle on a directory, opened the way the file list opens its own.
DirectoryHandle handleOn(const std::string& dir)
{
    // openCurrent() takes the directory the process is in, so the function goes there and returns
    // afterwards. The handle stays on the directory it opened.
    const auto saved = std::filesystem::current_path();
    // The u8string marks the bytes as UTF-8; a plain std::string would be read in the ANSI code
    // page.
    std::filesystem::current_path(std::filesystem::path(std::u8string(dir.begin(), dir.end())));
    DirectoryHandle handle;
    // An ASSERT cannot be used here, because it returns without a value and this function has to
    // return a handle.
    EXPECT_EQ(handle.openCurrent(), 0);
    std::filesystem::current_path(saved);
    return handle;
}

}  // namespace

class LastWriteTimeWin32Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = volumes.addDrive('C');
        volumes.install(root);
        // Makes the conversion independent of the zone the machine is set to; stampedTicks is
        // right only under this rule.
        platform::overrideTimeZone(platform::ZoneRule{60, 60, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0}});
    }
    // The override does not belong to the fixture object, so it has to be cleared or it would
    // reach later tests.
    void TearDown() override { platform::overrideTimeZone(std::nullopt); }

    FixtureVolumes volumes;
    std::string root;
    // 17 May 2024 14:07:58 in Berlin (summer time), 12:07:58 UTC.
    const FileStamp stamp = platform::packFileStamp({2024, 5, 17, 14, 7, 58});
    // Worked out from the UTC time, not from the packed stamp, so a wrong offset in the conversion
    // shows up as a difference.
    const std::uint64_t stampedTicks = ticksOfUnixSeconds(testing_support::utcSeconds(2024, 5, 17, 12, 7, 58));
};

TEST_F(LastWriteTimeWin32Test, SetsOnlyTheLastWriteTimeOfTheNamedFile)
{
    struct Case {
        const char* what;
        const char* name;
        const char* contents;
    };
    // Names such as nul, CON, aux.txt and com1 mean devices in ordinary Win32 paths; the stamp
    // must reach the file of that name in the directory. The literal with the umlaut is split
    // before the "e", because a hex escape would otherwise take that letter as a further digit.
    const Case cases[] = {
        {"file with contents", "brief.txt", "Liebe Anna,\r\n"},
        {"empty file", "leer", ""},
        {"name of the NUL device", "nul", "kein Gerät"},
        {"name of the console", "CON", "x"},
        {"device name with extension", "aux.txt", "x"},
        {"name of a serial port", "com1", "x"},
        {"name beyond the ANSI code page", "Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x93\xb7.txt", "x"},
        {"hidden and system file", "desktop.ini", "[.ShellClassInfo]"},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets a directory of its own, fall1, fall2 and so on, so no case sees the files
        // of another.
        const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
        ASSERT_TRUE(makeOldFile(FixtureVolumes::join(dir, k.name), k.contents,
                                std::string(k.name) == "desktop.ini" ? FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM : 0));
        ASSERT_TRUE(makeOldFile(FixtureVolumes::join(dir, "nachbar.txt"), "daneben"));
        const DirectoryHandle handle = handleOn(dir);
        auto expected = snapshotDirectory(dir);
        // The expected state is the one before the call with a single value replaced: the write
        // time of the named file. Everything else in the snapshot, the neighbour included, has to
        // match as it was.
        expected[k.name] = expected[k.name].writtenAt(stampedTicks);

        EXPECT_EQ(platform::setLastWriteTime(handle, k.name, stamp), 0);

        EXPECT_EQ(snapshotDirectory(dir), expected);
        EXPECT_EQ(contentsOf(FixtureVolumes::join(dir, k.name)), k.contents);
        EXPECT_EQ(contentsOf(FixtureVolumes::join(dir, "nachbar.txt")), "daneben");
    }
}

TEST_F(LastWriteTimeWin32Test, RefusesWhatItMustNotStampAndChangesNothing)
{
    struct Case {
        const char* what;
        std::function<bool(const std::string& dir)> setUp;  // false: cannot be built here
        const char* name;
        int error;  // the expected code, or -1 for any nonzero one
        // The default is a valid stamp, so that a refusal comes from the file or the name. The
        // last two cases replace it to test the stamp itself.
        FileStamp stamp = platform::packFileStamp({2024, 5, 17, 14, 7, 58});
    };
    // Returns a set-up function for one file. It captures by copy, because the returned function
    // is called long after this one has ended.
    const auto file = [](const char* name, DWORD attributes = 0) {
        return [=](const std::string& d) { return makeOldFile(FixtureVolumes::join(d, name), "x", attributes); };
    };
    // Names are compared exactly, so BRIEF.TXT is not found although Windows itself would open
    // brief.txt by it. The packed form can carry a date like 30 February, so the call has to check
    // the date and not just the zero stamp.
    const Case cases[] = {
        {"missing name", [](const std::string&) { return true; }, "brief.txt", error::NotFound},
        {"name in other case than on disk", file("brief.txt"), "BRIEF.TXT", error::NotFound},
        {"read-only file", file("alt.txt", FILE_ATTRIBUTE_READONLY), "alt.txt", error::AccessDenied},
        {"read-only hidden file", file("alt.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), "alt.txt",
         error::AccessDenied},
        {"directory", [](const std::string& d) { return makeDirectory(FixtureVolumes::join(d, "ordner")); }, "ordner",
         error::IsDirectory},
        {"stream of a file", file("brief.txt"), "brief.txt:zweit", error::InvalidArgument},
        {"path instead of a bare name",
         [](const std::string& d) {
             // The directory has to exist before the file in it; && also stops if it cannot be
             // made.
             return makeDirectory(FixtureVolumes::join(d, "unter")) &&
                    makeOldFile(FixtureVolumes::join(d, "unter/brief.txt"), "x");
         },
         "unter\\brief.txt", error::InvalidArgument},
        {"parent directory", [](const std::string&) { return true; }, "..", error::InvalidArgument},
        {"wildcard", file("brief.txt"), "*.txt", -1},
        {"zero stamp", file("brief.txt"), "brief.txt", error::InvalidArgument, platform::kZeroStamp},
        {"stamp of 30 February", file("brief.txt"), "brief.txt", error::InvalidArgument,
         platform::packFileStamp({2023, 2, 30, 12, 0, 0})},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
        // A case the host cannot build is reported and passed over, so it does not fail the test
        // for the others.
        if (!k.setUp(dir)) {
            std::printf("not built on this host: %s\n", k.what);
            continue;
        }
        const DirectoryHandle handle = handleOn(dir);
        const auto before = snapshotDirectory(dir);

        const int result = platform::setLastWriteTime(handle, k.name, k.stamp);

        if (k.error < 0)
            EXPECT_NE(result, 0);
        else
            EXPECT_EQ(result, k.error);
        // Checked after each refusal: an error code alone would not show that the time was left as
        // it was.
        EXPECT_EQ(snapshotDirectory(dir), before);
    }
}

TEST_F(LastWriteTimeWin32Test, AFileAnotherProgramHoldsWithoutSharingWritesIsNotStamped)
{
    const std::string path = FixtureVolumes::join(root, "gesperrt.txt");
    ASSERT_TRUE(makeOldFile(path, "x"));
    const DirectoryHandle handle = handleOn(root);
    // Sharing for reading alone denies write access to other openers until the handle is closed.
    const HANDLE holder = CreateFileW(longPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const EntrySnapshot before = EntrySnapshot::of(path);

    EXPECT_EQ(platform::setLastWriteTime(handle, "gesperrt.txt", stamp), error::Busy);
    EXPECT_EQ(EntrySnapshot::of(path), before);

    CloseHandle(holder);
    // The same handle and name now succeed, so it was the other open handle that stood in the way.
    EXPECT_EQ(platform::setLastWriteTime(handle, "gesperrt.txt", stamp), 0);
    EXPECT_EQ(EntrySnapshot::of(path).lastWrite, stampedTicks);
}

TEST_F(LastWriteTimeWin32Test, ADirectoryRenamedBehindTheHandleStillHoldsItsFile)
{
    const std::string listed = FixtureVolumes::makeDir(root, "Fotos");
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(listed, "bild.jpg"), "alt"));
    const DirectoryHandle handle = handleOn(listed);
    const std::string moved = FixtureVolumes::join(root, "Fotos-alt");
    // From here on the handle's directory is called Fotos-alt, while the path in `listed` leads to
    // the new directory made next.
    ASSERT_TRUE(MoveFileW(longPath(listed).c_str(), longPath(moved).c_str()));
    FixtureVolumes::makeDir(root, "Fotos");
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(listed, "bild.jpg"), "neu"));
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(listed, "neu.jpg"), "neu"));

    std::vector<std::string> names;
    ASSERT_EQ(handle.listFiles(names), 0);
    // The new directory also holds neu.jpg. Its absence shows that the list comes from the opened
    // directory and not from whatever now has its old path.
    EXPECT_EQ(names, std::vector<std::string>{"bild.jpg"});
    EXPECT_EQ(platform::setLastWriteTime(handle, "bild.jpg", stamp), 0);

    EXPECT_EQ(EntrySnapshot::of(FixtureVolumes::join(moved, "bild.jpg")).lastWrite, stampedTicks);
    // The file of the same name under the old path must keep its old time.
    EXPECT_EQ(EntrySnapshot::of(FixtureVolumes::join(listed, "bild.jpg")).lastWrite, kOldLastWrite);
}

TEST_F(LastWriteTimeWin32Test, WhatIsSwappedInBetweenTheLookAndTheStampIsJudgedAgainAndKeepsItsTime)
{
    // Each swap puts something else under the name "brief.txt".
    const auto replaceWith = [](std::function<bool(const std::string& path)> make) {
        // The old file is deleted first, since the new entry takes its name; if that fails, &&
        // reports the swap as failed.
        return [=](const std::string& brief) { return DeleteFileW(longPath(brief).c_str()) && make(brief); };
    };
    struct Case {
        const char* what;
        std::function<bool(const std::string& brief)> swap;
        bool takingBack;  // a stamp taken back instead of a new one
        int error;
    };
    const Case cases[] = {
        {"read-only file", replaceWith([](const std::string& p) { return makeOldFile(p, "neu", FILE_ATTRIBUTE_READONLY); }),
         false, error::AccessDenied},
        {"directory", replaceWith([](const std::string& p) { return makeDirectory(p); }), false, error::IsDirectory},
        {"another file carrying the stamped time, when a stamp is taken back",
         [&](const std::string& brief) {
             // Written beside it and moved over it, as editors save.
             const std::string other = brief + ".neu";
             // This file ends up with exactly the stamped time, so comparing times alone would
             // take it for the stamped one. The expected Stale shows that a stamp is taken back
             // only from the file that received it.
             if (!makeOldFile(other, "neu"))
                 return false;
             const FILETIME wrote = fileTime(stampedTicks);
             const HANDLE h =
                 CreateFileW(longPath(other).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
             const bool timed = SetFileTime(h, nullptr, nullptr, &wrote);
             CloseHandle(h);
             // The move replaces brief.txt in one step and keeps the time just set.
             return timed && MoveFileExW(longPath(other).c_str(), longPath(brief).c_str(), MOVEFILE_REPLACE_EXISTING);
         },
         true, error::Stale},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
        const std::string brief = FixtureVolumes::join(dir, "brief.txt");
        ASSERT_TRUE(makeOldFile(brief, "alt"));
        const DirectoryHandle handle = handleOn(dir);
        platform::StampedFile stamped;
        // Runs before the hook is set, so the swap happens in the second call only. It also fills
        // `stamped`, which taking the stamp back needs.
        ASSERT_EQ(platform::setLastWriteTime(handle, "brief.txt", stamp, stamped), 0);
        std::map<std::string, EntrySnapshot> swapped;
        // The hook runs inside the call below, between its look at the file and the stamp. A
        // failed ASSERT leaves just this lambda, so `swapped` stays empty and the check after the
        // call reports it.
        platform::setBetweenLookAndStamp([&] {
            ASSERT_TRUE(k.swap(brief));
            // Taken after the swap, this is the state the directory must still have at the end.
            swapped = snapshotDirectory(dir);
        });

        const int result = k.takingBack ? platform::restoreLastWriteTime(handle, "brief.txt", stamped)
                                        : platform::setLastWriteTime(handle, "brief.txt", stamp);
        // The hook refers to locals of this round, so it has to be removed before they go out of
        // scope and before the next round's first stamp.
        platform::setBetweenLookAndStamp({});

        EXPECT_EQ(result, k.error);
        ASSERT_FALSE(swapped.empty()) << "not swapped";
        // The new entry must keep the time it was created with: the call has to judge what it
        // finds at the stamp, not what it saw before.
        EXPECT_EQ(snapshotDirectory(dir), swapped);
    }
}
