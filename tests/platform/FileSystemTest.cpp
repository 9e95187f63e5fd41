#include "FileSystemFixture.h"
#include "platform/Errors.h"

#include <filesystem>

using platform::FileSystem;
using testing_support::FixtureVolumes;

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
    EXPECT_EQ(fs.resolveDirectory("C:\\a/../..", host), platform::error::InvalidArgument);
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
    ASSERT_EQ(fs.setCurrentDirectory("C:"), 0);
    std::filesystem::remove(dData);
    ASSERT_EQ(fs.setCurrentDirectory("D:"), 0);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), d);

    EXPECT_EQ(fs.setCurrentDirectory("E:\\"), platform::error::NoMedium);
    EXPECT_EQ(fs.setCurrentDirectory("Q:\\"), platform::error::NoDevice);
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

    EXPECT_EQ(fs.toPathForm(FixtureVolumes::join(c, "media/stick/x")), "D:\\x");
    EXPECT_EQ(fs.toPathForm(FixtureVolumes::join(c, "media/stick")), "D:\\");
    EXPECT_EQ(fs.toPathForm(FixtureVolumes::join(c, "media/stickers")), "C:\\media\\stickers");
    EXPECT_EQ(fs.toPathForm(volumes.base()), "");
}

TEST_F(FileSystemTest, RememberedListingThatNoLongerNamesADirectoryIsDropped)
{
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeDir(c, "Fotos");
    volumes.install(c);

    std::string host;
    ASSERT_EQ(fs.resolveDirectory("C:\\FOTOS", host), 0);
    EXPECT_EQ(host, FixtureVolumes::join(c, "Fotos"));
    // Renamed through another name: Wine ignores a rename that changes only the case.
    std::filesystem::rename(FixtureVolumes::join(c, "Fotos"), FixtureVolumes::join(c, "zwischen"));
    std::filesystem::rename(FixtureVolumes::join(c, "zwischen"), FixtureVolumes::join(c, "fotos"));
    ASSERT_EQ(fs.resolveDirectory("C:\\FOTOS", host), 0);
    EXPECT_EQ(host, FixtureVolumes::join(c, "fotos"));
    std::filesystem::remove(FixtureVolumes::join(c, "fotos"));
    EXPECT_EQ(fs.resolveDirectory("C:\\FOTOS", host), platform::error::NotFound);
}
