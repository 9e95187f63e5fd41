#include "FixtureVolumes.h"
#include "platform/DirectoryHandle.h"
#include "platform/DirectorySearch.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <map>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileSystem;
using testing_support::FixtureVolumes;

class FileSystemTest : public ::testing::Test {
protected:
    FixtureVolumes volumes;
    FileSystem& fs = FileSystem::instance();
};

TEST_F(FileSystemTest, UpperCasePathFormReachesMixedCaseHostDirectory)
{
    const std::string c = volumes.addDrive('C');
    const std::string urlaub = FixtureVolumes::makeDir(c, "Fotos/Urlaub 2024");
    volumes.install(c);

    std::string host;
    ASSERT_EQ(fs.resolveDirectory("C:\\FOTOS\\URLAUB 2024\\", host), 0);
    EXPECT_EQ(host, urlaub);
    ASSERT_EQ(fs.setCurrentDirectory("c:\\fotos\\urlaub 2024"), 0);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), urlaub);
    EXPECT_EQ(fs.currentDirectory(), "C:\\Fotos\\Urlaub 2024");
}

TEST_F(FileSystemTest, ExactNameWinsAndOtherwiseTheFirstByBytes)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeDir(c, "foo");
    FixtureVolumes::makeDir(c, "Foo");
    FixtureVolumes::makeDir(c, "fOO");
    volumes.install(c);

    struct Case {
        const char* path;
        const char* hostName;
    };
    for (const Case& k : {Case{"C:\\foo", "foo"}, Case{"C:\\fOO", "fOO"}, Case{"C:\\FOO", "Foo"}, Case{"C:\\FoO", "Foo"}}) {
        std::string host;
        ASSERT_EQ(fs.resolveDirectory(k.path, host), 0) << k.path;
        EXPECT_EQ(host, c + "/" + k.hostName) << k.path;
    }
}

TEST_F(FileSystemTest, DotDotNeverClimbsAboveTheDriveRoot)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeDir(c, "a");
    volumes.install(c);

    for (const char* path : {"C:\\..", "C:\\..\\..\\..", "C:\\a\\..\\..", "..\\..\\..\\.."}) {
        std::string host;
        ASSERT_EQ(fs.resolveDirectory(path, host), 0) << path;
        EXPECT_EQ(host, c) << path;
    }
    std::string host;
    EXPECT_EQ(fs.resolveDirectory("C:\\a/../..", host), EINVAL);
}

TEST_F(FileSystemTest, LastComponentOfAFileIsMatchedExactly)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeFile(c, "Texte/readme.txt");
    volumes.install(c);

    std::string host;
    ASSERT_EQ(fs.resolveFile("C:\\TEXTE\\README.TXT", host), 0);
    EXPECT_EQ(host, c + "/Texte/README.TXT");  // the directory by case, the name exactly
    EXPECT_FALSE(std::filesystem::exists(host));
    ASSERT_EQ(fs.resolveFile("C:\\TEXTE\\readme.txt", host), 0);
    EXPECT_TRUE(std::filesystem::exists(host));
}

TEST_F(FileSystemTest, NameWithBytesThatAreNotUtf8IsListedAndNamesThatFileAgain)
{
    const std::string c = volumes.addDrive('C');
    const std::string name = "caf\xe9 \xff.txt";
    FixtureVolumes::makeFile(c, name, "latin1");
    volumes.install(c);

    platform::DirectoryHandle handle;
    ASSERT_EQ(handle.openCurrent(), 0);
    std::vector<std::string> names;
    ASSERT_EQ(handle.listFiles(names), 0);
    ASSERT_EQ(names, std::vector<std::string>{name});

    std::string host;
    ASSERT_EQ(fs.resolveFile("C:\\" + names[0], host), 0);
    struct stat st {};
    ASSERT_EQ(::stat(host.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 6);
}

TEST_F(FileSystemTest, FileListingKeepsOnlyVisibleRegularFiles)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeFile(c, "plain.txt");
    FixtureVolumes::makeFile(c, "README");
    const std::string ro = FixtureVolumes::makeFile(c, "readonly.txt");
    ::chmod(ro.c_str(), 0444);
    FixtureVolumes::makeFile(c, ".hidden");
    FixtureVolumes::makeFile(c, "back\\slash.txt");
    FixtureVolumes::makeDir(c, "subdir");
    ASSERT_EQ(::mkfifo((c + "/pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink(c + "/plain.txt", c + "/link-to-file");
    std::filesystem::create_symlink(c + "/nowhere", c + "/dangling");
    std::filesystem::create_symlink("/dev/null", c + "/device");
    std::filesystem::create_directory_symlink(c + "/subdir", c + "/link-to-dir");
    volumes.install(c);

    platform::DirectoryHandle handle;
    ASSERT_EQ(handle.openCurrent(), 0);
    std::vector<std::string> names;
    ASSERT_EQ(handle.listFiles(names), 0);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"README", "link-to-file", "plain.txt", "readonly.txt"}));
}

TEST_F(FileSystemTest, AttributesFollowTheHostRules)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeFile(c, "file.txt");
    const std::string ro = FixtureVolumes::makeFile(c, "ro.txt");
    ::chmod(ro.c_str(), 0444);
    FixtureVolumes::makeDir(c, ".config");
    FixtureVolumes::makeDir(c, "plain");
    std::filesystem::create_directory_symlink(c + "/plain", c + "/dirlink");
    volumes.install(c);

    using namespace platform::attr;
    struct Case {
        const char* path;
        std::uint32_t attributes;
    };
    for (const Case& k : {Case{"C:\\file.txt", Archive}, Case{"C:\\ro.txt", Archive | ReadOnly},
                          Case{"C:\\.CONFIG", Directory | Hidden}, Case{"C:\\PLAIN", Directory},
                          Case{"C:\\dirlink", Directory}, Case{"C:\\missing", Invalid}})
        EXPECT_EQ(fs.fileAttributes(k.path), k.attributes) << k.path;

    // The search lists ".", ".." and every entry with the same attributes.
    platform::DirectorySearch search;
    platform::DirEntry entry;
    std::map<std::string, std::uint32_t> seen;
    for (int err = search.first("C:\\*.*", entry); err == 0; err = search.next(entry))
        seen[entry.name] = entry.attributes;
    EXPECT_EQ(seen.count("."), 1u);
    EXPECT_EQ(seen.count(".."), 1u);
    EXPECT_EQ(seen["ro.txt"], Archive | ReadOnly);
    EXPECT_EQ(seen[".config"], Directory | Hidden);
    EXPECT_EQ(seen["dirlink"], Directory);
}

TEST_F(FileSystemTest, EachDriveRemembersItsCurrentDirectory)
{
    const std::string c = volumes.addDrive('C');
    const std::string d = volumes.addDrive('D');
    const std::string cWork = FixtureVolumes::makeDir(c, "work");
    const std::string dData = FixtureVolumes::makeDir(d, "Data");
    volumes.addDrive('E', platform::DriveType::Removable, false);
    volumes.install(cWork);

    EXPECT_EQ(fs.driveDirectory('C'), "C:\\work");
    EXPECT_EQ(fs.driveDirectory('D'), "D:\\");
    ASSERT_EQ(fs.setCurrentDirectory("D:\\DATA"), 0);
    ASSERT_EQ(fs.setCurrentDirectory("C:"), 0);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), cWork);
    ASSERT_EQ(fs.setCurrentDirectory("d:"), 0);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), dData);
    EXPECT_EQ(fs.currentDirectory(), "D:\\Data");

    // A remembered directory that is gone gives the drive's root.
    std::filesystem::remove(dData);
    ASSERT_EQ(fs.setCurrentDirectory("C:"), 0);
    ASSERT_EQ(fs.setCurrentDirectory("D:"), 0);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), d);

    EXPECT_EQ(fs.setCurrentDirectory("E:\\"), ENOMEDIUM);
    EXPECT_EQ(fs.setCurrentDirectory("Q:\\"), ENODEV);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), d);
}

TEST_F(FileSystemTest, HostPathMapsToTheDriveWithTheLongestWholeComponentRoot)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeDir(c, "media/stickers");
    volumes.install(c);
    platform::DriveTable table = fs.drives();
    platform::Drive stick;
    stick.hostRoot = FixtureVolumes::makeDir(c, "media/stick");
    table.set('D', stick);
    fs.installDriveTable(table);

    EXPECT_EQ(fs.toPathForm(c + "/media/stick/x"), "D:\\x");
    EXPECT_EQ(fs.toPathForm(c + "/media/stick"), "D:\\");
    EXPECT_EQ(fs.toPathForm(c + "/media/stickers"), "C:\\media\\stickers");
    EXPECT_EQ(fs.toPathForm(volumes.base()), "");
}

TEST_F(FileSystemTest, InstallingTheTableResolvesLocalRootsButLeavesNetworkRootsAlone)
{
    const std::string real = FixtureVolumes::makeDir(volumes.base(), "real");
    std::filesystem::create_directory_symlink(real, volumes.base() + "/link");
    platform::DriveTable table;
    platform::Drive local, remote;
    local.hostRoot = volumes.base() + "/link";
    remote.hostRoot = volumes.base() + "/link";
    remote.type = platform::DriveType::Remote;
    table.set('C', local);
    table.set('N', remote);
    fs.installDriveTable(table);
    EXPECT_EQ(fs.drives().find('C')->hostRoot, real);
    EXPECT_EQ(fs.drives().find('N')->hostRoot, volumes.base() + "/link");
}

TEST_F(FileSystemTest, RememberedListingThatNoLongerNamesADirectoryIsDropped)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeDir(c, "Fotos");
    volumes.install(c);

    std::string host;
    ASSERT_EQ(fs.resolveDirectory("C:\\FOTOS", host), 0);
    EXPECT_EQ(host, c + "/Fotos");
    std::filesystem::rename(c + "/Fotos", c + "/fotos");
    ASSERT_EQ(fs.resolveDirectory("C:\\FOTOS", host), 0);
    EXPECT_EQ(host, c + "/fotos");
    std::filesystem::remove(c + "/fotos");
    EXPECT_EQ(fs.resolveDirectory("C:\\FOTOS", host), ENOENT);
}
