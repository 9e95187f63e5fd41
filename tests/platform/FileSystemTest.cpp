#include "FileSystemFixture.h"
#include "platform/Errors.h"

#include <filesystem>
#include <type_traits>

using platform::FileSystem;
using platform::HostPath;
using platform::NodeSpelling;
using platform::PathForm;
using testing_support::FixtureVolumes;

// The kinds of path never stand in for one another, nor do raw bytes for any of them.
static_assert(!std::is_convertible_v<HostPath, PathForm> && !std::is_convertible_v<PathForm, HostPath>);
static_assert(!std::is_convertible_v<NodeSpelling, PathForm> && !std::is_convertible_v<PathForm, NodeSpelling>);
static_assert(!std::is_convertible_v<std::string, PathForm> && !std::is_convertible_v<PathForm, std::string>);
static_assert(std::is_invocable_v<decltype(&FileSystem::toPathForm), const FileSystem&, const HostPath&>);
static_assert(!std::is_invocable_v<decltype(&FileSystem::toPathForm), const FileSystem&, const PathForm&>);
static_assert(!std::is_invocable_v<decltype(&FileSystem::resolveDirectory), FileSystem&, const HostPath&, HostPath&>);
static_assert(!std::is_invocable_v<decltype(&FileSystem::resolveDirectory), FileSystem&, const PathForm&, PathForm&>);
static_assert(!std::is_invocable_v<decltype(&FileSystem::spelledHostPath), const FileSystem&, const PathForm&>);

TEST_F(FileSystemTest, UpperCasePathFormReachesMixedCaseHostDirectory)
{
    const std::string c = volumes.addDrive('C');
    const std::string urlaub = FixtureVolumes::makeDir(c, "Fotos/Urlaub 2024");
    volumes.install(c);

    HostPath host;
    ASSERT_EQ(fs.resolveDirectory(PathForm("C:\\FOTOS\\URLAUB 2024\\"), host), 0);
    EXPECT_EQ(host.bytes(), urlaub);
    ASSERT_EQ(fs.setCurrentDirectory(PathForm("c:\\fotos\\urlaub 2024")), 0);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), urlaub);
    EXPECT_EQ(fs.currentDirectory().bytes(), "C:\\Fotos\\Urlaub 2024");
}

TEST_F(FileSystemTest, DotDotNeverClimbsAboveTheDriveRoot)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeDir(c, "a");
    volumes.install(c);

    for (const char* path : {"C:\\..", "C:\\..\\..\\..", "C:\\a\\..\\..", "..\\..\\..\\.."}) {
        HostPath host;
        ASSERT_EQ(fs.resolveDirectory(PathForm(path), host), 0) << path;
        EXPECT_EQ(host.bytes(), c) << path;
    }
    HostPath host;
    EXPECT_EQ(fs.resolveDirectory(PathForm("C:\\a/../.."), host), platform::error::InvalidArgument);
}

TEST_F(FileSystemTest, EachDriveRemembersItsCurrentDirectory)
{
    const std::string c = volumes.addDrive('C');
    const std::string d = volumes.addDrive('D');
    const std::string cWork = FixtureVolumes::makeDir(c, "work");
    const std::string dData = FixtureVolumes::makeDir(d, "Data");
    volumes.addDrive('E', platform::DriveType::Removable, false);
    volumes.install(cWork);

    EXPECT_EQ(fs.driveDirectory('C').bytes(), "C:\\work");
    EXPECT_EQ(fs.driveDirectory('D').bytes(), "D:\\");
    ASSERT_EQ(fs.setCurrentDirectory(PathForm("D:\\DATA")), 0);
    ASSERT_EQ(fs.setCurrentDirectory(PathForm("C:")), 0);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), cWork);
    ASSERT_EQ(fs.setCurrentDirectory(PathForm("d:")), 0);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), dData);
    EXPECT_EQ(fs.currentDirectory().bytes(), "D:\\Data");

    // A remembered directory that is gone gives the drive's root.
    ASSERT_EQ(fs.setCurrentDirectory(PathForm("C:")), 0);
    std::filesystem::remove(dData);
    ASSERT_EQ(fs.setCurrentDirectory(PathForm("D:")), 0);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), d);

    EXPECT_EQ(fs.setCurrentDirectory(PathForm("E:\\")), platform::error::NoMedium);
    EXPECT_EQ(fs.setCurrentDirectory(PathForm("Q:\\")), platform::error::NoDevice);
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

    EXPECT_EQ(fs.toPathForm(HostPath(FixtureVolumes::join(c, "media/stick/x"))).bytes(), "D:\\x");
    EXPECT_EQ(fs.toPathForm(HostPath(FixtureVolumes::join(c, "media/stick"))).bytes(), "D:\\");
    EXPECT_EQ(fs.toPathForm(HostPath(FixtureVolumes::join(c, "media/stickers"))).bytes(), "C:\\media\\stickers");
    EXPECT_EQ(fs.toPathForm(HostPath(volumes.base())).bytes(), "");
}

TEST_F(FileSystemTest, RememberedListingThatNoLongerNamesADirectoryIsDropped)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeDir(c, "Fotos");
    volumes.install(c);

    HostPath host;
    ASSERT_EQ(fs.resolveDirectory(PathForm("C:\\FOTOS"), host), 0);
    EXPECT_EQ(host.bytes(), FixtureVolumes::join(c, "Fotos"));
    // Renamed through another name: Wine ignores a rename that changes only the case.
    std::filesystem::rename(FixtureVolumes::join(c, "Fotos"), FixtureVolumes::join(c, "zwischen"));
    std::filesystem::rename(FixtureVolumes::join(c, "zwischen"), FixtureVolumes::join(c, "fotos"));
    ASSERT_EQ(fs.resolveDirectory(PathForm("C:\\FOTOS"), host), 0);
    EXPECT_EQ(host.bytes(), FixtureVolumes::join(c, "fotos"));
    std::filesystem::remove(FixtureVolumes::join(c, "fotos"));
    EXPECT_EQ(fs.resolveDirectory(PathForm("C:\\FOTOS"), host), platform::error::NotFound);
}

TEST_F(FileSystemTest, APathFormOpensItsDirectoryByTheRuleOrExactlyAndIsEnteredThroughTheHandle)
{
    const std::string c = volumes.addDrive('C');
    const std::string daten = FixtureVolumes::makeDir(c, "Daten");
    const std::string brief = FixtureVolumes::makeFile(daten, "brief.txt");
    volumes.install(c);

    struct Case {
        const char* path;
        platform::NameMatch match;
        int error;
    };
    const Case cases[] = {
        {"C:\\DATEN", platform::NameMatch::ByRule, 0},
        {"C:\\Daten\\", platform::NameMatch::Exactly, 0},
        {"C:\\DATEN", platform::NameMatch::Exactly, platform::error::NotFound},
        {"C:\\Daten\\brief.txt", platform::NameMatch::ByRule, platform::error::NotFound},
        {"C:\\Fehlt", platform::NameMatch::ByRule, platform::error::NotFound},
        {"Q:\\", platform::NameMatch::ByRule, platform::error::NoDevice},
    };
    for (const Case& k : cases) {
        platform::DirectoryHandle handle;
        HostPath host;
        EXPECT_EQ(fs.openDirectory(PathForm(k.path), handle, host, k.match), k.error) << k.path;
        EXPECT_EQ(handle.isOpen(), k.error == 0) << k.path;
        if (k.error == 0) {
            EXPECT_EQ(host.bytes(), daten) << k.path;
        }
    }
    platform::DirectoryHandle file;
    EXPECT_EQ(file.open(brief), platform::error::NotDirectory);
    EXPECT_FALSE(file.isOpen());

    // Entering makes it the current directory and the drive's, under the path form given.
    platform::DirectoryHandle handle;
    HostPath host;
    ASSERT_EQ(fs.openDirectory(PathForm("C:\\DATEN"), handle, host), 0);
    ASSERT_EQ(fs.enterDirectory(handle, PathForm("C:\\DATEN")), 0);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), daten);
    EXPECT_EQ(fs.driveDirectory('C').bytes(), "C:\\DATEN");
    ASSERT_EQ(fs.lookUpDirectory(PathForm("c:\\daten"), host), 0);
    EXPECT_EQ(host.bytes(), daten);
    platform::DirectoryHandle closed;
    EXPECT_EQ(fs.enterDirectory(closed, PathForm("C:\\")), platform::error::BadHandle);
    EXPECT_EQ(fs.driveDirectory('C').bytes(), "C:\\DATEN");
}

TEST_F(FileSystemTest, AHeldDirectoryIsEnteredWhereverItWentAndADuplicateOutlivesTheFirstHandle)
{
    const std::string c = volumes.addDrive('C');
    const std::string alt = FixtureVolumes::makeDir(c, "Alt");
    FixtureVolumes::makeFile(alt, "brief.txt");
    volumes.install(c);

    platform::DirectoryHandle first, copy;
    ASSERT_EQ(first.open(alt), 0);
    ASSERT_EQ(first.duplicate(copy), 0);
    first.close();
    std::filesystem::rename(FixtureVolumes::join(c, "Alt"), FixtureVolumes::join(c, "Neu"));
    FixtureVolumes::makeDir(c, "Alt");

    if (hostTellsWhereAHeldDirectoryWent()) {
        ASSERT_EQ(copy.enter(), 0);
    } else {
        // The old name reaches the new "Alt" now, which is not entered.
        EXPECT_EQ(copy.enter(), platform::error::Stale);
        EXPECT_EQ(fs.currentDirectory().bytes(), "C:\\");
        ASSERT_EQ(fs.setCurrentDirectory(PathForm("C:\\Neu")), 0);
    }
    EXPECT_EQ(fs.currentDirectory().bytes(), "C:\\Neu");
    std::vector<std::string> names;
    EXPECT_EQ(copy.listFiles(names), 0);
    EXPECT_EQ(names, std::vector<std::string>{"brief.txt"});

    platform::DirectoryHandle none;
    EXPECT_EQ(first.duplicate(none), platform::error::BadHandle);
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(first.enter(), platform::error::BadHandle);
    EXPECT_EQ(fs.currentDirectory().bytes(), "C:\\Neu");
}

TEST_F(FileSystemTest, ALocalDirectoryGivesChangeNoticesAClosedHandleNone)
{
    const std::string c = volumes.addDrive('C');
    volumes.install(c);
    platform::DirectoryHandle handle;
    EXPECT_FALSE(handle.givesChangeNotices());
    ASSERT_EQ(handle.open(c), 0);
    // The fixture lies on a local volume (ext4, tmpfs and the like), which the system watches.
    EXPECT_TRUE(handle.givesChangeNotices());
}
