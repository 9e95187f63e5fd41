// The kernel's protected-symlink rule applied by the program itself, whatever the sysctl says;
// nothing read from a file but the very object the list showed; no file born after the listing
// taken for the one listed.
#include "FixtureVolumes.h"
#include "StampTestSupport.h"
#include "platform/DirectoryHandle.h"
#include "platform/Errors.h"
#include "platform/LastWriteTime.h"
#include "platform/ReadOnlyFile.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::DirectoryHandle;
using platform::FileTime;
using testing_support::DirectoryWatch;
using testing_support::FileSnapshot;
using testing_support::FixtureVolumes;
using testing_support::kOldModificationNs;
using testing_support::makeOldFile;
namespace error = platform::error;

namespace {

constexpr uid_t kStranger = 65534;  // nobody
constexpr uid_t kDirectoryOwner = 4321;

const FileTime kAsked{1'715'947'678, 0};

// Every way the program reaches a listed name's object, each giving 0 or its error code.
struct Reach {
    const char* what;
    std::function<int(const DirectoryHandle&, const std::string&, const platform::FileIdentity&)> run;
};

const Reach kReaches[] = {
    {"stamp",
     [](const DirectoryHandle& h, const std::string& n, const platform::FileIdentity& listed) {
         platform::StampedFile stamped;
         return platform::setLastWriteTime(h, n, listed, {kAsked, {}, {}}, stamped);
     }},
    {"time taken from the file",
     [](const DirectoryHandle& h, const std::string& n, const platform::FileIdentity& listed) {
         FileTime time;
         return platform::getLastWriteTime(h, n, listed, time);
     }},
    {"capture date's reading",
     [](const DirectoryHandle& h, const std::string& n, const platform::FileIdentity& listed) {
         platform::ReadOnlyFile file;
         return file.open(h, n, listed);
     }},
};

std::map<std::string, platform::FileIdentity> listedIn(const DirectoryHandle& handle)
{
    std::vector<std::string> names;
    std::vector<platform::FileIdentity> identities;
    EXPECT_EQ(handle.listFiles(names, &identities), 0);
    std::map<std::string, platform::FileIdentity> listed;
    for (std::size_t i = 0; i < names.size(); ++i)
        listed[names[i]] = identities[i];
    return listed;
}

}  // namespace

class LinkRuleTest : public ::testing::Test {
protected:
    void SetUp() override { root = volumes.addDrive('C'); }

    FixtureVolumes volumes;
    std::string root;
};

TEST_F(LinkRuleTest, AStrangersLinkInAStickyWorldWritableDirectoryIsNeverFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "links of other users need root to be made";
    struct Case {
        const char* what;
        mode_t directoryMode;
        uid_t linkOwner;
        bool chained;  // the link leads through a second link owned by `linkOwner`
        int result;
    };
    const Case cases[] = {
        {"the running user's link", 01777, ::geteuid(), false, 0},
        {"the directory owner's link", 01777, kDirectoryOwner, false, 0},
        {"a stranger's link", 01777, kStranger, false, error::StrangersLink},
        {"a stranger's link behind one of ours", 01777, kStranger, true, error::StrangersLink},
        {"a stranger's link in a directory that is not sticky", 0777, kStranger, false, 0},
        {"a stranger's link in a sticky directory only its owner may write", 01755, kStranger, false, 0},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string dir = FixtureVolumes::makeDir(root, "fall" + std::to_string(++n));
        const std::string shared = FixtureVolumes::makeDir(dir, "geteilt");
        const std::string elsewhere = FixtureVolumes::makeDir(dir, "anderswo");
        const std::string target = makeOldFile(elsewhere, "ziel.txt", "Ziel");
        ASSERT_EQ(::chown(shared.c_str(), kDirectoryOwner, kDirectoryOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), k.directoryMode), 0);
        const std::string link = shared + "/verweis";
        if (k.chained) {
            ASSERT_EQ(::symlink(target.c_str(), (shared + "/zwischen").c_str()), 0);
            ASSERT_EQ(::lchown((shared + "/zwischen").c_str(), k.linkOwner, k.linkOwner), 0);
            ASSERT_EQ(::symlink("zwischen", link.c_str()), 0);
            ASSERT_EQ(::lchown(link.c_str(), ::geteuid(), ::getegid()), 0);
        } else {
            ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
            ASSERT_EQ(::lchown(link.c_str(), k.linkOwner, k.linkOwner), 0);
        }
        DirectoryHandle handle;
        ASSERT_EQ(handle.open(shared), 0);
        for (const Reach& reach : kReaches) {
            SCOPED_TRACE(reach.what);
            // Also with no identity listed (the list read before the link came), the rule holds.
            EXPECT_EQ(reach.run(handle, "verweis", {}), k.result);
        }
        EXPECT_EQ(FileSnapshot::of(target).modificationNs, k.result == 0 ? kAsked.seconds * 1'000'000'000 : kOldModificationNs);
    }
}

TEST_F(LinkRuleTest, UndoFollowsNoLinkThatAStrangerNowOwns)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "links of other users need root to be made";
    const std::string shared = FixtureVolumes::makeDir(root, "geteilt");
    const std::string target = makeOldFile(root, "ziel.txt", "Ziel");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string link = shared + "/verweis";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    DirectoryHandle handle;
    ASSERT_EQ(handle.open(shared), 0);
    platform::StampedFile stamped;
    ASSERT_EQ(platform::setLastWriteTime(handle, "verweis", listedIn(handle)["verweis"], {kAsked, {}, {}}, stamped), 0);
    ASSERT_EQ(::lchown(link.c_str(), kStranger, kStranger), 0);
    EXPECT_EQ(platform::restoreLastWriteTime(handle, "verweis", stamped), error::StrangersLink);
    EXPECT_EQ(FileSnapshot::of(target).modificationNs, kAsked.seconds * 1'000'000'000);
}

// The name swapped for a link to a file elsewhere after the listing: nothing outside is opened
// (the watch on the other directory sees no IN_OPEN), looked at for its time or stamped.
TEST_F(LinkRuleTest, ANameSwappedForALinkAfterTheListingOpensNothingOutside)
{
    const std::string dir = FixtureVolumes::makeDir(root, "Fotos");
    const std::string elsewhere = FixtureVolumes::makeDir(root, "anderswo");
    const std::string secret = makeOldFile(elsewhere, "geheim.jpg", "geheim");
    makeOldFile(dir, "foto.jpg", "Bild");
    DirectoryHandle handle;
    ASSERT_EQ(handle.open(dir), 0);
    const auto listed = listedIn(handle);
    ASSERT_EQ(::symlink(secret.c_str(), (dir + "/fremd").c_str()), 0);
    ASSERT_EQ(::renameat2(AT_FDCWD, (dir + "/fremd").c_str(), AT_FDCWD, (dir + "/foto.jpg").c_str(), RENAME_EXCHANGE), 0);
    DirectoryWatch watch(elsewhere);
    for (const Reach& reach : kReaches) {
        SCOPED_TRACE(reach.what);
        EXPECT_EQ(reach.run(handle, "foto.jpg", listed.at("foto.jpg")), error::Stale);
    }
    for (const std::string& event : watch.take())
        EXPECT_NE(event.rfind("IN_OPEN", 0), 0u) << event;
    EXPECT_EQ(FileSnapshot::of(secret).modificationNs, kOldModificationNs);
}

// ext4 gives a file made right after a delete the same inode number: its birth time tells it
// from the one listed, for the stamp, the reading and undo.
TEST_F(LinkRuleTest, AFileMadeAgainAfterTheListingIsNotTheOneListed)
{
    const std::string dir = FixtureVolumes::makeDir(root, "hier");
    const std::string path = makeOldFile(dir, "f2", "alt");
    makeOldFile(dir, "f1", "daneben");
    DirectoryHandle handle;
    ASSERT_EQ(handle.open(dir), 0);
    const auto listed = listedIn(handle);
    platform::StampedFile stamped;
    ASSERT_EQ(platform::setLastWriteTime(handle, "f2", listed.at("f2"), {kAsked, {}, {}}, stamped), 0);
    const auto inodeBefore = FileSnapshot::of(path).inode;
    std::filesystem::remove(path);
    makeOldFile(dir, "f2", "neu");
    if (FileSnapshot::of(path).inode != inodeBefore)
        std::printf("note: the new file got another inode; the test still holds, by the inode\n");
    for (const Reach& reach : kReaches) {
        SCOPED_TRACE(reach.what);
        EXPECT_EQ(reach.run(handle, "f2", listed.at("f2")), error::Stale);
    }
    // The new file carries the stamped time, as the one taken back did: undo leaves it alone.
    testing_support::setFileTimes(path, testing_support::kOldAccessNs, kAsked.seconds * 1'000'000'000);
    EXPECT_EQ(platform::restoreLastWriteTime(handle, "f2", stamped), error::Stale);
    EXPECT_EQ(FileSnapshot::of(path).modificationNs, kAsked.seconds * 1'000'000'000);
    // The neighbour, listed before and unchanged, is stamped.
    platform::StampedFile neighbour;
    EXPECT_EQ(platform::setLastWriteTime(handle, "f1", listed.at("f1"), {kAsked, {}, {}}, neighbour), 0);
}

// A swap between the look and the opening for reading: the very object looked at is read (under
// its new name), nothing outside is opened.
TEST_F(LinkRuleTest, ANameSwappedDuringTheReadingStillReadsOnlyTheObjectLookedAt)
{
    const std::string dir = FixtureVolumes::makeDir(root, "Fotos");
    const std::string elsewhere = FixtureVolumes::makeDir(root, "anderswo");
    const std::string secret = makeOldFile(elsewhere, "geheim.jpg", "geheim");
    makeOldFile(dir, "foto.jpg", "Bild");
    DirectoryHandle handle;
    ASSERT_EQ(handle.open(dir), 0);
    const auto listed = listedIn(handle);
    ASSERT_EQ(::symlink(secret.c_str(), (dir + "/fremd").c_str()), 0);
    DirectoryWatch watch(elsewhere);
    platform::setBetweenLookAndStamp([&] {
        ::renameat2(AT_FDCWD, (dir + "/fremd").c_str(), AT_FDCWD, (dir + "/foto.jpg").c_str(), RENAME_EXCHANGE);
    });
    platform::ReadOnlyFile file;
    const int opened = file.open(handle, "foto.jpg", listed.at("foto.jpg"));
    platform::setBetweenLookAndStamp({});
    ASSERT_EQ(opened, 0);
    std::string bytes;
    ASSERT_EQ(file.read(0, 100, bytes), 0);
    EXPECT_EQ(bytes, "Bild");
    for (const std::string& event : watch.take())
        EXPECT_NE(event.rfind("IN_OPEN", 0), 0u) << event;
}

// Without /proc the looked-at object cannot be opened itself: it is not read, and never opened by
// its name again.
TEST_F(LinkRuleTest, WithoutProcTheFileIsNotReadAndNamedUnreadable)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "hiding /proc needs root";
    const std::string dir = FixtureVolumes::makeDir(root, "Fotos");
    makeOldFile(dir, "foto.jpg", "Bild");
    DirectoryHandle handle;
    ASSERT_EQ(handle.open(dir), 0);
    const auto listed = listedIn(handle);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A mount namespace of its own, where /proc is gone.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::umount2("/proc", MNT_DETACH) != 0)
            ::_exit(77);
        platform::ReadOnlyFile file;
        const int result = file.open(handle, "foto.jpg", listed.at("foto.jpg"));
        ::_exit(result == error::Unreadable ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace of our own here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
