#include "FixtureVolumes.h"
#include "platform/FileSystem.h"
#include "shell/Shell.h"
#include "shell/ShellIconList.h"

#include <filesystem>
#include <gtest/gtest.h>

using platform::DriveType;
using shell::ShellIcon;
using testing_support::FixtureVolumes;

TEST(ShellTest, RootCaptionIsLabelElseFileSystemElseMountPointFollowedByTheLetter)
{
    struct Case {
        char letter;
        const char* hostRoot;
        const char* label;
        const char* caption;
    };
    // The rows cover the order of choice: a label wins even for the root "/", as in "System (D:)";
    // without one, "/" becomes "Dateisystem" and another mount point gives its last component, so
    // "/net/server/freigabe" becomes "freigabe". The letter is shown in upper case, so 'f' ends in
    // "(F:)".
    const Case cases[] = {
        {'E', "/media/anna/USB-STICK", "USB-STICK", "USB-STICK (E:)"},
        {'f', "/media/anna/USB-STICK1", "USB-STICK", "USB-STICK (F:)"},  // same label, other letter
        {'C', "/", "", "Dateisystem (C:)"},
        {'D', "/", "System", "System (D:)"},
        {'G', "/mnt/daten", "", "daten (G:)"},
        {'H', "/net/server/freigabe", "", "freigabe (H:)"},
        {'I', "/media/anna/Fotos", "Fotos \xc3\x84lter", "Fotos \xc3\x84lter (I:)"},
    };
    for (const Case& k : cases) {
        platform::Drive drive;
        drive.hostRoot = k.hostRoot;
        drive.label = k.label;
        EXPECT_EQ(shell::driveDisplayName(k.letter, drive).toStdString(), k.caption) << k.hostRoot;
    }
}

TEST(ShellTest, RootsAnswerFromTheDriveTableAloneAndDirectoriesWithTheirNameOnDisk)
{
    FixtureVolumes volumes;
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeDir(c, "Fotos/Urlaub");
    volumes.addDrive('D', DriveType::Removable, false);
    volumes.addDrive('E', DriveType::CdRom);
    const std::string f = volumes.addDrive('F', DriveType::Remote);
    volumes.addDrive('G', DriveType::RamDisk);
    volumes.install(c);
    // A network root whose server is gone: the shell must not need it.
    std::filesystem::remove(f);

    struct Case {
        const char* path;
        const char* caption;
        ShellIcon icon;
        ShellIcon openIcon;
    };
    const Case cases[] = {
        {"C:\\", "drive_C (C:)", ShellIcon::HardDisk, ShellIcon::HardDisk},
        {"D:\\", "drive_D (D:)", ShellIcon::Removable, ShellIcon::Removable},
        {"E:\\", "drive_E (E:)", ShellIcon::Optical, ShellIcon::Optical},
        {"F:\\", "drive_F (F:)", ShellIcon::Network, ShellIcon::Network},
        {"G:\\", "drive_G (G:)", ShellIcon::HardDisk, ShellIcon::HardDisk},
        {"C:\\FOTOS\\", "Fotos", ShellIcon::Folder, ShellIcon::OpenFolder},
        {"c:\\fotos\\URLAUB", "Urlaub", ShellIcon::Folder, ShellIcon::OpenFolder},
    };
    for (const Case& k : cases) {
        shell::ShellFileInfo info;
        ASSERT_TRUE(shell::shellFileInfo(platform::PathForm(k.path), shell::ShellDisplayName | shell::ShellIconIndex, info))
            << k.path;
        EXPECT_EQ(info.displayName.toStdString(), k.caption) << k.path;
        EXPECT_EQ(info.iconIndex, static_cast<int>(k.icon)) << k.path;
        ASSERT_TRUE(shell::shellFileInfo(platform::PathForm(k.path), shell::ShellIconIndex | shell::ShellOpenIcon, info));
        EXPECT_EQ(info.iconIndex, static_cast<int>(k.openIcon)) << k.path;
        EXPECT_TRUE(info.displayName.isEmpty()) << "name not asked for: " << k.path;
    }
    for (const char* unknown : {"Q:\\", "C:\\FEHLT\\"}) {
        shell::ShellFileInfo info;
        info.iconIndex = 5;
        EXPECT_FALSE(shell::shellFileInfo(platform::PathForm(unknown), shell::ShellDisplayName | shell::ShellIconIndex, info));
        EXPECT_TRUE(info.displayName.isEmpty());
        EXPECT_EQ(info.iconIndex, 0);
    }
}

TEST(ShellTest, EveryIconOfTheSharedListCanBeDrawnWithOrWithoutATheme)
{
    shell::ShellIconList* list = shell::ShellIconList::system();
    ASSERT_NE(list, nullptr);
    // A second call must hand out the same list, not a new one.
    EXPECT_EQ(list, shell::ShellIconList::system());
    // One entry for each of the six ShellIcon values used in this file; the values serve as
    // indexes into the list.
    ASSERT_EQ(list->count(), 6);
    for (int i = 0; i < list->count(); ++i) {
        const QPixmap pixmap = list->icon(i).pixmap(16, 16);
        // Pictures from the theme belong to the host, so the pixel count below applies to our own
        // drawings alone.
        EXPECT_FALSE(pixmap.isNull()) << i;
        // Our own drawings are not blank.
        if (!list->fromTheme(i)) {
            const QImage image = pixmap.toImage();
            int opaque = 0;
            // Bounds come from the image, not from the 16 asked for, because a pixmap can be
            // larger on a scaled display.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            // Counts pixels that are not fully transparent: of the 256 in a 16 by 16 image at
            // least 21 are needed.
            EXPECT_GT(opaque, 20) << i;
        }
    }
    // The nearest indexes outside the valid range on either side give a null icon.
    EXPECT_TRUE(list->icon(-1).isNull());
    EXPECT_TRUE(list->icon(list->count()).isNull());
}

#ifdef _WIN32
TEST(ShellWin32Test, TheSystemsOwnDrivesAndFoldersAreCaptionedAndDrawnByTheShell)
{
    platform::Drive system;
    system.hostRoot = "C:\\";
    system.type = DriveType::Fixed;
    const QString caption = shell::driveDisplayName('C', system);
    // The text before the letter depends on the machine, so just the ending is compared.
    EXPECT_TRUE(caption.endsWith(QStringLiteral("(C:)"))) << caption.toStdString();

    // A network drive is never asked: its caption comes from the drive table alone.
    platform::Drive share;
    share.hostRoot = "N:\\";
    share.type = DriveType::Remote;
    share.label = "Freigabe";
    EXPECT_EQ(shell::driveDisplayName('N', share), QStringLiteral("Freigabe (N:)"));

    const shell::ShellIconList* icons = shell::ShellIconList::system();
    ASSERT_NE(icons, nullptr);
    // Windows and Wine have these at least; the others may come from our drawings under Wine.
    for (const ShellIcon i : {ShellIcon::Folder, ShellIcon::OpenFolder, ShellIcon::HardDisk}) {
        EXPECT_TRUE(icons->fromTheme(static_cast<int>(i))) << "icon " << static_cast<int>(i) << " is not the shell's";
        EXPECT_FALSE(icons->icon(static_cast<int>(i)).pixmap(16, 16).isNull()) << static_cast<int>(i);
    }
    // Copies of one QIcon share a cache key, so this fails if both entries hold the same icon.
    EXPECT_NE(icons->icon(static_cast<int>(ShellIcon::Folder)).cacheKey(),
              icons->icon(static_cast<int>(ShellIcon::OpenFolder)).cacheKey());
}
#endif
