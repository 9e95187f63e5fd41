// The walk below a directory and the reopening of what it read, on every host.
#include "FixtureVolumes.h"
#include "SubfolderWalkFixture.h"
#include "platform/Errors.h"
#include "platform/SubfolderWalk.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

using platform::DirectoryHandle;
using platform::SubfolderWalk;
using platform::WalkedDirectoryOpener;
using testing_support::FixtureVolumes;

namespace {

// A failed open is only recorded as a test failure: the caller still gets the handle back and its
// test runs on, so the host path is put into the message.
DirectoryHandle opened(const std::string& hostPath)
{
    DirectoryHandle handle;
    EXPECT_EQ(handle.open(hostPath, DirectoryHandle::Use::Read), 0) << hostPath;
    return handle;
}

}  // namespace

// Gives each test its own drive directory, with its host path in top. The drive is not installed,
// because the walk starts from an open handle and not from a drive path.
class SubfolderWalkTest : public ::testing::Test {
protected:
    void SetUp() override { top = volumes.addDrive('C'); }
    FixtureVolumes volumes;
    std::string top;
};

TEST_F(SubfolderWalkTest, ReadsEveryDirectoryBelowParentsFirstWithTheFilesTheListWouldShow)
{
    // Five visible files lie in four directories: the top, A, A\Tief and B. The dotted files, and
    // the dotted directories with all they hold, must not show up in any of the results or counts
    // below.
    for (const char* f : {"oben.txt", "A/a1.txt", "A/a2.txt", "A/Tief/t.txt", "B/b.txt", ".versteckt.txt",
                          "A/.auch-versteckt", ".Geheim/g.txt", "A/.Geheim/g.txt"})
        FixtureVolumes::makeFile(top, f);
    FixtureVolumes::makeDir(top, "Leer");
    DirectoryHandle handle = opened(top);
    SubfolderWalk walk;

    ASSERT_EQ(walk.read(handle), 0);

    EXPECT_TRUE(walk.complete());
    // The map sorts by path, so this comparison says nothing about the order of reading; the
    // parent check further down covers that.
    EXPECT_EQ(testing_support::walkedFiles(walk), (std::map<std::string, std::set<std::string>>{
                               {"", {"oben.txt"}},
                               {"A", {"a1.txt", "a2.txt"}},
                               {"A\\Tief", {"t.txt"}},
                               {"B", {"b.txt"}},
                               {"Leer", {}},
                           }));
    EXPECT_EQ(walk.fileCount(), 5u);
    EXPECT_EQ(walk.directoriesWithFiles(), 4u);
    EXPECT_TRUE(walk.unreadable().empty());
    const auto& dirs = walk.directories();
    EXPECT_TRUE(dirs[0].name.empty());
    // Each parent is an index into the same list. Being smaller than the entry's own index, it
    // lets one forward pass meet every parent before its children. The top at index 0 has no
    // parent, so the loop starts at 1.
    for (std::size_t i = 1; i < dirs.size(); ++i)
        EXPECT_LT(dirs[i].parent, i) << dirs[i].name;
    EXPECT_EQ(SubfolderWalk::relativeFilePath(dirs, 0, "oben.txt"), "oben.txt");
    const auto tief = std::find_if(dirs.begin(), dirs.end(), [](const auto& d) { return d.name == "Tief"; });
    // Without this stop, a missing entry would turn the subtraction below into an index one past
    // the end.
    ASSERT_NE(tief, dirs.end());
    EXPECT_EQ(SubfolderWalk::relativeFilePath(dirs, static_cast<std::size_t>(tief - dirs.begin()), "t.txt"), "A\\Tief\\t.txt");
}

TEST_F(SubfolderWalkTest, StopsBeforeTheNextDirectoryWhenAskedTo)
{
    for (const char* f : {"A/1", "B/2", "C/3", "D/4"})
        FixtureVolumes::makeFile(top, f);
    DirectoryHandle handle = opened(top);
    SubfolderWalk walk;
    int asked = 0;
    // The callback agrees on calls one and two and refuses on the third. Being stopped is no
    // error: read still returns 0, and only complete() tells the difference.
    ASSERT_EQ(walk.read(handle, [&](std::size_t) { return ++asked < 3; }), 0);
    EXPECT_FALSE(walk.complete());
    EXPECT_EQ(walk.directories().size(), 3u);  // the top and two below it
}

TEST_F(SubfolderWalkTest, TheReopenerFindsEveryDirectoryAgainAndRefusesOneReplacedSince)
{
    for (const char* f : {"A/B/C/c.txt", "A/B/b.txt", "A/a.txt", "X/x.txt", "X/Y/y.txt"})
        FixtureVolumes::makeFile(top, f);
    DirectoryHandle handle = opened(top);
    SubfolderWalk walk;
    ASSERT_EQ(walk.read(handle), 0);
    const auto& dirs = walk.directories();

    // Everything is found again where the walk read it, in its order and in reverse.
    for (bool reverse : {false, true}) {
        // Each direction gets a new opener, so the reverse pass cannot profit from what the
        // forward pass left open.
        WalkedDirectoryOpener opener(handle, dirs);
        for (std::size_t n = 0; n < dirs.size(); ++n) {
            const std::size_t i = reverse ? dirs.size() - 1 - n : n;
            const DirectoryHandle* d = nullptr;
            // The pointer starts null and is dereferenced below, so a failed open has to end the
            // test here.
            ASSERT_EQ(opener.open(i, d), 0) << SubfolderWalk::relativePath(dirs, i);
            std::vector<std::string> files;
            ASSERT_EQ(d->listFiles(files), 0);
            EXPECT_EQ(files, dirs[i].files) << SubfolderWalk::relativePath(dirs, i);
        }
    }

    // A\B moved away and another directory of that name in its place: it and what lies below
    // it are refused; the rest is found.
    std::filesystem::rename(top + "/A/B", top + "/B-alt");
    // Path, file name and depth are the same as before, so names alone cannot reveal the exchange.
    // The old directory lives on as B-alt, which makes the new one certain to be a different
    // directory on the host.
    FixtureVolumes::makeFile(top, "A/B/C/c.txt");
    WalkedDirectoryOpener opener(handle, dirs);
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        const std::string path = SubfolderWalk::relativePath(dirs, i);
        const DirectoryHandle* d = nullptr;
        // A itself is still found, although its content changed. A\B\C is refused as well, since
        // the path to it now leads through the replaced A\B.
        const bool replaced = path == "A\\B" || path == "A\\B\\C";
        EXPECT_EQ(opener.open(i, d), replaced ? platform::error::Stale : 0) << path;
    }
}

TEST_F(SubfolderWalkTest, HandlesStayFewInADeepTree)
{
    std::string deep;
    // Deeper than the opener holds, and short enough for every host's path length.
    for (int level = 0; level < 70; ++level)
        deep += (deep.empty() ? "" : "/") + std::string("d");
    FixtureVolumes::makeFile(top, deep + "/unten.txt");
    FixtureVolumes::makeFile(top, "d/d/daneben/x.txt");
    DirectoryHandle handle = opened(top);
    SubfolderWalk walk;
    ASSERT_EQ(walk.read(handle), 0);
    // The top, 70 nested directories and "daneben" make 72.
    ASSERT_EQ(walk.directories().size(), 72u);
    EXPECT_EQ(walk.fileCount(), 2u);

    WalkedDirectoryOpener opener(handle, walk.directories());
    for (std::size_t i = 0; i < walk.directories().size(); ++i) {
        const DirectoryHandle* d = nullptr;
        ASSERT_EQ(opener.open(i, d), 0) << i;
        // The bound is checked after every open, with one handle allowed beyond the limit, so a
        // handle kept per level would fail on the way down.
        EXPECT_LE(opener.held(), WalkedDirectoryOpener::kMostHeld + 1);
        std::vector<std::string> files;
        ASSERT_EQ(d->listFiles(files), 0);
        EXPECT_EQ(files, walk.directories()[i].files);
    }
}
