#include "DateTimeValues.h"
#include "FixtureVolumes.h"
#include "platform/DirectoryHandle.h"
#include "platform/Errors.h"
#include "platform/FileStamp.h"
#include "platform/LastWriteTime.h"
#include "platform/LocalTime.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using platform::FileStamp;
using testing_support::FixtureVolumes;
using testing_support::utcSeconds;
namespace error = platform::error;

namespace {

std::filesystem::path fsPath(const std::string& hostPath)
{
    return std::filesystem::path(std::u8string(hostPath.begin(), hostPath.end()));
}

// A file's last-write time in seconds since 1970, as the standard library reads it.
std::int64_t lastWriteSeconds(const std::string& path)
{
    const auto sys = std::chrono::file_clock::to_sys(std::filesystem::last_write_time(fsPath(path)));
    return std::chrono::floor<std::chrono::seconds>(sys).time_since_epoch().count();
}

std::string contentsOf(const std::string& path)
{
    std::ifstream in(fsPath(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

// What stamping does on every host: the chosen local time by the stamped date's zone rule onto
// exactly the named file of the held directory, and a refusal for what it must not touch.
class StampingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = volumes.addDrive('C');
        volumes.install(root);
        platform::overrideTimeZone(platform::ZoneRule{60, 60, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0}});  // Berlin
        ASSERT_EQ(handle.openCurrent(), 0);
    }
    void TearDown() override { platform::overrideTimeZone(std::nullopt); }

    FixtureVolumes volumes;
    std::string root;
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
    const std::int64_t nachbarBefore = lastWriteSeconds(nachbar);
    for (const Case& k : cases) {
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
    std::filesystem::permissions(fsPath(readOnly), std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                       std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    FixtureVolumes::makeDir(root, "ordner");
    FixtureVolumes::makeFile(root, "unter/brief.txt");
    const FileStamp stamp = platform::packFileStamp({2024, 5, 17, 14, 7, 58});
    struct Case {
        const char* what;
        const char* name;
        int error;
        FileStamp stamp;
    };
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

    platform::DirectoryHandle closed;
    EXPECT_EQ(platform::setLastWriteTime(closed, "brief.txt", stamp), error::BadHandle);
}
