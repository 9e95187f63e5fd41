#include "FixtureVolumes.h"
#include "platform/DriveTable.h"
#include "platform/FileSystem.h"

#include <windows.h>

#include <gtest/gtest.h>

using platform::HostPath;
using platform::PathForm;

using platform::DriveType;

TEST(DrivesWin32Test, TheHostTableHoldsTheSystemsDrivesWithTheirTypes)
{
    const platform::DriveTable table = platform::hostDriveTable();
    // Both are masks with bit 0 for A:, so equality rules out extra letters as well as missing
    // ones.
    EXPECT_EQ(table.logicalDrives(), GetLogicalDrives());
    ASSERT_NE(table.find('C'), nullptr);
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('A' + i);
        const platform::Drive* drive = table.find(letter);
        if (!drive)
            continue;
        const std::string root = std::string(1, letter) + ":\\";
        EXPECT_EQ(drive->hostRoot, root);
        // The cast compares the numbers directly, so the values of DriveType must equal the return
        // values of GetDriveTypeW().
        EXPECT_EQ(static_cast<UINT>(drive->type), GetDriveTypeW(std::wstring{wchar_t(L'A' + i), L':', L'\\'}.c_str()))
            << root;
        EXPECT_TRUE(drive->hasMedium) << root;
    }
}

TEST(DrivesWin32Test, EachRealDriveRemembersItsDirectoryAndHostPathsMapBack)
{
    testing_support::FixtureVolumes volumes;  // gives the host's table and directory back
    platform::FileSystem& fs = platform::FileSystem::instance();
    fs.installDriveTable(platform::hostDriveTable());
    const std::string windows = fs.absolutePath(PathForm("C:\\WINDOWS")).bytes();
    ASSERT_EQ(fs.setCurrentDirectory(PathForm("c:\\windows\\system32")), 0);
    EXPECT_EQ(fs.driveType(PathForm("C:\\")), DriveType::Fixed);
    EXPECT_EQ(fs.toPathForm(HostPath("C:\\windows")).bytes(), "C:\\windows");
    EXPECT_EQ(fs.toPathForm(HostPath("c:\\windows")).bytes(), "C:\\windows");  // Windows roots match in any case

    const std::string base = volumes.base();
    ASSERT_EQ(fs.setCurrentDirectory(PathForm(base.substr(0, 2) + "\\")), 0);
    ASSERT_EQ(fs.setCurrentDirectory(PathForm(base)), 0);
    EXPECT_EQ(testing_support::FixtureVolumes::hostCurrentDirectory(), base);
    EXPECT_EQ(fs.currentDirectory().bytes(), base);
    if (base[0] != 'C') {
        ASSERT_EQ(fs.setCurrentDirectory(PathForm("C:")), 0);
        EXPECT_EQ(fs.currentDirectory().bytes(), "C:\\windows\\system32");
    }
    ASSERT_EQ(fs.setCurrentDirectory(PathForm(base.substr(0, 2))), 0);
    EXPECT_EQ(fs.currentDirectory().bytes(), base);
}
