#include "FileSystemFixture.h"
#include "platform/DirectoryHandle.h"
#include "platform/SubdirectorySearch.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using platform::HostPath;
using platform::PathForm;

using platform::FileSystem;
using testing_support::FixtureVolumes;

// What only a POSIX host can hold: case twins, names that are no UTF-8, FIFOs, links, modes.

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
        HostPath host;
        ASSERT_EQ(fs.resolveDirectory(PathForm(k.path), host), 0) << k.path;
        EXPECT_EQ(host.bytes(), c + "/" + k.hostName) << k.path;
    }
}

TEST_F(FileSystemTest, LastComponentOfAFileIsMatchedExactly)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeFile(c, "Texte/readme.txt");
    volumes.install(c);

    HostPath host;
    ASSERT_EQ(fs.resolveFile(PathForm("C:\\TEXTE\\README.TXT"), host), 0);
    EXPECT_EQ(host.bytes(), c + "/Texte/README.TXT");  // the directory by case, the name exactly
    EXPECT_FALSE(std::filesystem::exists(host.bytes()));
    ASSERT_EQ(fs.resolveFile(PathForm("C:\\TEXTE\\readme.txt"), host), 0);
    EXPECT_TRUE(std::filesystem::exists(host.bytes()));
}

TEST_F(FileSystemTest, NameWithBytesThatAreNotUtf8IsListedAndNamesThatFileAgain)
{
    const std::string c = volumes.addDrive('C');
    const std::string name = "caf\xe9 \xff.txt";
    FixtureVolumes::makeFile(c, name, "latin1");
    volumes.install(c);

    platform::DirectoryHandle handle;
    std::vector<std::string> names = filesOfCurrentDirectory(handle);
    ASSERT_EQ(names, std::vector<std::string>{name});

    HostPath host;
    ASSERT_EQ(fs.resolveFile(PathForm("C:\\" + names[0]), host), 0);
    struct stat st {};
    ASSERT_EQ(::stat(host.bytes().c_str(), &st), 0);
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
    // POSIX allows a backslash in a name, but in a drive path it separates components, so the
    // listing must leave this file out.
    FixtureVolumes::makeFile(c, "back\\slash.txt");
    FixtureVolumes::makeDir(c, "subdir");
    ASSERT_EQ(::mkfifo((c + "/pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink(c + "/plain.txt", c + "/link-to-file");
    std::filesystem::create_symlink(c + "/nowhere", c + "/dangling");
    std::filesystem::create_symlink("/dev/null", c + "/device");
    std::filesystem::create_directory_symlink(c + "/subdir", c + "/link-to-dir");
    volumes.install(c);

    platform::DirectoryHandle handle;
    std::vector<std::string> names = filesOfCurrentDirectory(handle);
    std::sort(names.begin(), names.end());
    // Links count by their target: the one to a regular file stays, while those to nothing, a
    // device and a directory go. The byte-wise sort puts "README" first.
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
        EXPECT_EQ(fs.fileAttributes(PathForm(k.path)), k.attributes) << k.path;

    // The tree's search lists ".", ".." and every subdirectory with the same attributes.
    platform::SubdirectorySearch search;
    platform::DirEntry entry;
    std::map<std::string, std::uint32_t> seen;
    for (int err = search.first("C:\\*.*", entry, platform::SubdirectorySearch::Reading::Streaming); err == 0;
         err = search.next(entry))
        seen[entry.name] = entry.attributes;
    EXPECT_EQ(seen.count("."), 1u);
    EXPECT_EQ(seen.count(".."), 1u);
    EXPECT_EQ(seen.count("ro.txt"), 0u);
    EXPECT_EQ(seen[".config"], Directory | Hidden);
    EXPECT_EQ(seen["dirlink"], Directory);
}

TEST_F(FileSystemTest, InstallingTheTableResolvesLocalRootsButLeavesNetworkRootsAlone)
{
    const std::string real = FixtureVolumes::makeDir(volumes.base(), "real");
    std::filesystem::create_directory_symlink(real, volumes.base() + "/link");
    platform::DriveTable table;
    platform::Drive local, remote;
    // Both drives get the same link as their root, so the drive type alone accounts for the
    // different results below.
    local.hostRoot = volumes.base() + "/link";
    remote.hostRoot = volumes.base() + "/link";
    remote.type = platform::DriveType::Remote;
    table.set('C', local);
    table.set('N', remote);
    fs.installDriveTable(table);
    EXPECT_EQ(fs.drives().find('C')->hostRoot, real);
    EXPECT_EQ(fs.drives().find('N')->hostRoot, volumes.base() + "/link");
}
