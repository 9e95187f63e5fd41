/*
 * Builds drive tables from mount lists and checks which mounts get a letter, in what order, and
 * with what type, label and medium state. The tests for letters pass made-up mounts and the
 * answers of fakeFacts() to mergeMounts(), so they need no real devices; the last two read a mount
 * file and the machine's own mounts. Expected letters follow from the sorted mount points, counted
 * from C, so a new entry in kMounts can shift the letters that several tests name.
 */
#include "platform/posix/MountTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

namespace {

// Answers the questions mergeMounts() would otherwise put to the host, so the result depends on
// the list alone. One source, /dev/sdb1, is removable and labelled, and one path, /etc/hostname,
// is not a directory.
MountFacts fakeFacts()
{
    MountFacts facts;
    facts.isRemovable = [](const MountEntry& m) { return m.source == "/dev/sdb1"; };
    facts.labelOf = [](const MountEntry& m) { return m.source == "/dev/sdb1" ? std::string("USB-STICK") : std::string(); };
    facts.isDirectory = [](const std::string& p) { return p != "/etc/hostname"; };
    return facts;
}

// Not in mount-point order, so the sorting is tested too. Among the real volumes stand entries
// that must get no letter: pseudo file systems, a second mount of /dev/sda2, a mount on a file and
// an autofs entry. The overlay counts, because it is the root.
const std::vector<MountEntry> kMounts = {
    {"overlay", "/", "overlay"},
    {"proc", "/proc", "proc"},
    {"sysfs", "/sys", "sysfs"},
    {"tmpfs", "/dev/shm", "tmpfs"},
    {"cgroup2", "/sys/fs/cgroup", "cgroup2"},
    {"/dev/sda2", "/home", "ext4"},
    {"/dev/sda2", "/srv/bind-of-home", "ext4"},
    {"/dev/sda1", "/etc/hostname", "ext4"},
    {"server:/export", "/mnt/net", "nfs4"},
    {"anna@host:", "/mnt/ssh", "fuse.sshfs"},
    {"gvfsd-fuse", "/run/user/1000/gvfs", "fuse.gvfsd-fuse"},
    {"systemd-1", "/mnt/auto", "autofs"},
    {"/dev/sr0", "/mnt/cd", "iso9660"},
    {"/dev/sdb1", "/media/anna/USB-STICK", "vfat"},
    {"/dev/sdc1", "/data", "xfs"},
};

}  // namespace

TEST(MountTable, GivesLettersToRealVolumesInMountPointOrder)
{
    DriveTable table;
    mergeMounts(table, kMounts, fakeFacts());

    struct Expected {
        char letter;
        const char* root;
        DriveType type;
    };
    const Expected expected[] = {
        {'C', "/", DriveType::Fixed},
        {'D', "/data", DriveType::Fixed},
        {'E', "/home", DriveType::Fixed},
        {'F', "/media/anna/USB-STICK", DriveType::Removable},
        {'G', "/mnt/cd", DriveType::CdRom},
        {'H', "/mnt/net", DriveType::Remote},
        {'I', "/mnt/ssh", DriveType::Remote},
    };
    std::uint32_t mask = 0;
    for (const Expected& e : expected) {
        const Drive* d = table.find(e.letter);
        ASSERT_NE(d, nullptr) << e.letter;
        EXPECT_EQ(d->hostRoot, e.root) << e.letter;
        EXPECT_EQ(d->type, e.type) << e.letter;
        // Bit 0 stands for A:, so C: to I: add up to 0x1FC.
        mask |= 1u << (e.letter - 'A');
    }
    EXPECT_EQ(table.logicalDrives(), mask);  // nothing else: no A:, B:, pseudo, bind or file mounts
    EXPECT_EQ(table.find('F')->label, "USB-STICK");
    EXPECT_EQ(table.find('H')->label, "");
}

TEST(MountTable, LettersStayFixedWhenVolumesComeAndGo)
{
    DriveTable table;
    mergeMounts(table, kMounts, fakeFacts());

    std::vector<MountEntry> later = kMounts;
    later.erase(std::remove_if(later.begin(), later.end(), [](const MountEntry& m) { return m.source == "/dev/sdb1"; }),
                later.end());
    // By its path this volume would sort before /mnt/cd, but letters already given do not move. It
    // gets J, the next one after I.
    later.push_back({"/dev/sdd1", "/media/anna/ZIP", "vfat"});
    mergeMounts(table, later, fakeFacts());

    ASSERT_NE(table.find('F'), nullptr);
    EXPECT_EQ(table.find('F')->hostRoot, "/media/anna/USB-STICK");
    // The drive stays in the table without its medium, which keeps F reserved for the stick.
    EXPECT_FALSE(table.find('F')->hasMedium);
    ASSERT_NE(table.find('J'), nullptr);
    EXPECT_EQ(table.find('J')->hostRoot, "/media/anna/ZIP");
    EXPECT_TRUE(table.find('J')->hasMedium);

    mergeMounts(table, kMounts, fakeFacts());  // the stick is back: its own letter again
    EXPECT_TRUE(table.find('F')->hasMedium);
}

// A hard NFS mount whose server is gone blocks every look at its mount point: building the
// table must not look.
TEST(MountTable, NetworkMountPointsAreNeverLookedAt)
{
    std::vector<std::string> looked;
    MountFacts facts = fakeFacts();
    facts.isDirectory = [&](const std::string& p) {
        looked.push_back(p);
        return p != "/etc/hostname";
    };
    DriveTable table;
    mergeMounts(table, kMounts, facts);
    EXPECT_EQ(std::count(looked.begin(), looked.end(), "/mnt/net"), 0);
    EXPECT_EQ(std::count(looked.begin(), looked.end(), "/mnt/ssh"), 0);
    // Shows that the recording works; without it the two zeros above would also hold if the
    // callback were never called.
    EXPECT_EQ(std::count(looked.begin(), looked.end(), "/data"), 1);
    EXPECT_EQ(table.find('H')->hostRoot, "/mnt/net");
}

TEST(MountTable, VolumesPastZGetNoLetter)
{
    std::vector<MountEntry> many = {{"/dev/root", "/", "ext4"}};
    // With the root this makes 31 volumes for 24 letters. The root takes C:, /vol/100 takes D: and
    // /vol/122 takes Z:. The three-digit numbers make text order equal to number order.
    for (int i = 0; i < 30; ++i)
        many.push_back({"/dev/vd" + std::to_string(100 + i), "/vol/" + std::to_string(100 + i), "ext4"});
    DriveTable table;
    mergeMounts(table, many, fakeFacts());
    EXPECT_EQ(table.logicalDrives(), 0x03FFFFFCu);  // C: to Z:
    EXPECT_EQ(table.find('Z')->hostRoot, "/vol/122");
}

TEST(MountTable, ReadsEscapedMountPoints)
{
    const std::string file = (std::filesystem::temp_directory_path() / ("stempelix-mounts-" + std::to_string(::getpid()))).string();
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // read. The line holds \040, the octal escape for a space.
    std::ofstream(file) << "/dev/sdc1 /media/My\\040Stick vfat rw 0 0\n"
                           "tmpfs /tmp tmpfs rw 0 0\n";
    const std::vector<MountEntry> entries = readMountTable(file);
    std::filesystem::remove(file);
    // The tmpfs line is returned as well: reading does not filter, the merge does.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].mountPoint, "/media/My Stick");
    EXPECT_EQ(entries[0].fsType, "vfat");
}

TEST(MountTable, HostTableHasTheRootAsC)
{
    const DriveTable table = hostDriveTable();
    ASSERT_NE(table.find('C'), nullptr);
    EXPECT_EQ(table.find('C')->hostRoot, "/");
    EXPECT_EQ(table.find('A'), nullptr);
    EXPECT_EQ(table.find('B'), nullptr);
}
