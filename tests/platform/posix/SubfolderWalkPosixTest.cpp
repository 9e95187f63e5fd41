// The walk below a directory where only a POSIX host has the entries: links, FIFOs, modes,
// mounts.
#include "FixtureVolumes.h"
#include "SubfolderWalkFixture.h"
#include "WithoutAccessOverride.h"
#include "platform/Errors.h"
#include "platform/SubfolderWalk.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::DirectoryHandle;
using platform::SubfolderWalk;
using testing_support::FixtureVolumes;

namespace {

// A bind mount for as long as it lives; `active` false where the test may not mount.
class BindMount {
public:
    // A refused mount is kept as a state instead of failing the test, because binding needs a
    // privilege that many test runs lack. The caller has to ask active() before relying on the
    // mount.
    BindMount(const std::string& source, const std::string& target) : target_(target)
    {
        active_ = ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount()
    {
        // Only a mount that succeeded is undone. MNT_DETACH takes it out of the tree at once, even
        // if something below it is still open.
        if (active_)
            ::umount2(target_.c_str(), MNT_DETACH);
    }
    bool active() const { return active_; }

private:
    std::string target_;
    bool active_ = false;
};

}  // namespace

TEST(SubfolderWalkPosix, FollowsLinksToFilesButNoLinkToADirectoryAndListsNoOtherEntries)
{
    FixtureVolumes volumes;
    const std::string top = volumes.addDrive('C');
    // A second drive, outside the tree that is walked, holds the targets of the links.
    const std::string elsewhere = volumes.addDrive('D');
    FixtureVolumes::makeFile(elsewhere, "Ziel/ziel.txt");
    FixtureVolumes::makeFile(top, "A/a.txt");
    ::symlink((elsewhere + "/Ziel").c_str(), (top + "/zum-ordner").c_str());
    ::symlink((elsewhere + "/Ziel/ziel.txt").c_str(), (top + "/A/zur-datei.txt").c_str());
    ::symlink((top + "/weg").c_str(), (top + "/kaputt").c_str());
    ::mkfifo((top + "/A/rohr").c_str(), 0644);
    FixtureVolumes::makeFile(top, "A/mit\\strich.txt");
    // The backslash in the directory's name keeps out the directory and innen.txt with it,
    // although the file's own name is plain.
    FixtureVolumes::makeFile(top, "mit\\strich/innen.txt");
    const std::string ro = FixtureVolumes::makeFile(top, "A/nur-lesen.txt");
    ::chmod(ro.c_str(), 0444);
    DirectoryHandle handle;
    ASSERT_EQ(handle.open(top), 0);
    SubfolderWalk walk;

    // In the expected map the key is the path relative to the top, with "" for the top itself. The
    // top has an empty set, since it directly holds directories and links but no file to list. The
    // link inside A appears under its own name, not its target's.
    ASSERT_EQ(walk.read(handle), 0);

    // A read-only file is listed: the stamp refuses it, by the program's own rule.
    EXPECT_EQ(testing_support::walkedFiles(walk), (std::map<std::string, std::set<std::string>>{
                               {"", {}},
                               {"A", {"a.txt", "nur-lesen.txt", "zur-datei.txt"}},
                           }));
}

TEST(SubfolderWalkPosix, AnUnreadableDirectoryIsKeptWithItsErrorAndTheRestGoesOn)
{
    FixtureVolumes volumes;
    const std::string top = volumes.addDrive('C');
    // Zu is closed below; Innen must vanish with it, while its sibling Z shows that the walk goes
    // on.
    for (const char* f : {"A/a.txt", "Zu/z.txt", "Zu/Innen/i.txt", "Z/z.txt"})
        FixtureVolumes::makeFile(top, f);
    ::chmod((top + "/Zu").c_str(), 0);
    DirectoryHandle handle;
    ASSERT_EQ(handle.open(top), 0);
    SubfolderWalk walk;
    {
        // As root the permission bits bind only without the access overrides.
        testing_support::WithoutAccessOverride asOwner;
        if (!asOwner.active())
            GTEST_SKIP() << "the capabilities cannot be changed here";
        // The walk as a whole still succeeds; the refusal is recorded with the directory
        // concerned. The block ends right after it, so the access overrides are missing for the
        // reading alone.
        ASSERT_EQ(walk.read(handle), 0);
    }
    ::chmod((top + "/Zu").c_str(), 0755);
    EXPECT_EQ(testing_support::walkedFiles(walk), (std::map<std::string, std::set<std::string>>{
                               {"", {}}, {"A", {"a.txt"}}, {"Z", {"z.txt"}}}));
    ASSERT_EQ(walk.unreadable().size(), 1u);
    // unreadable() holds positions in directories(), not paths, so the name has to be built from
    // the whole list.
    const std::size_t zu = walk.unreadable().front();
    EXPECT_EQ(SubfolderWalk::relativePath(walk.directories(), zu), "Zu");
    EXPECT_EQ(walk.directories()[zu].error, platform::error::AccessDenied);
    // A/a.txt and Z/z.txt; the two files below Zu are not counted.
    EXPECT_EQ(walk.fileCount(), 2u);
}

TEST(SubfolderWalkPosix, DoesNotCrossIntoAMountedDirectory)
{
    FixtureVolumes volumes;
    const std::string top = volumes.addDrive('C');
    const std::string other = volumes.addDrive('D');
    FixtureVolumes::makeFile(other, "fremd.txt");
    FixtureVolumes::makeFile(top, "A/a.txt");
    // The mount covers darunter.txt and shows fremd.txt in its place. Neither may be listed.
    FixtureVolumes::makeFile(top, "Einhaengepunkt/darunter.txt");
    // Mounted over a directory of the same file system, so only the mount itself tells it apart.
    BindMount mount(other, top + "/Einhaengepunkt");
    // The object was declared after the fixture's volumes, so it is destroyed, and the mount
    // undone, before them.
    if (!mount.active())
        GTEST_SKIP() << "mounting is not allowed here";
    DirectoryHandle handle;
    ASSERT_EQ(handle.open(top), 0);
    SubfolderWalk walk;

    ASSERT_EQ(walk.read(handle), 0);

    EXPECT_EQ(testing_support::walkedFiles(walk), (std::map<std::string, std::set<std::string>>{{"", {}}, {"A", {"a.txt"}}}));
    // A mount point is passed over by rule, so it does not count as a directory that failed to
    // open.
    EXPECT_TRUE(walk.unreadable().empty());
}
