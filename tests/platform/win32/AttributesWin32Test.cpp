#include "FileSystemFixture.h"
#include "Win32TestSupport.h"
#include "platform/DirectoryHandle.h"
#include "platform/SubdirectorySearch.h"

#include <algorithm>
#include <map>

using platform::HostPath;
using platform::PathForm;

using testing_support::FixtureVolumes;
using namespace testing_support::win32;
using namespace platform::attr;

namespace {

// The attributes of every entry of the tree's search.
std::map<std::string, std::uint32_t> entriesOf(const std::string& pattern, platform::SubdirectorySearch::Reading reading)
{
    std::map<std::string, std::uint32_t> seen;
    platform::SubdirectorySearch search;
    platform::DirEntry entry;
    // A failure ends the loop just as the end of the list does, and its code is not kept. If
    // first() fails the map stays empty, which the caller's comparison then shows.
    for (int err = search.first(pattern, entry, reading); err == 0; err = search.next(entry))
        seen[entry.name] = entry.attributes;
    return seen;
}

}  // namespace

TEST_F(FileSystemTest, WindowsAttributesReachEveryCallerAsTheSystemReportsThem)
{
    const std::string c = volumes.addDrive('C');
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(c, "brief.txt"), "x"));
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(c, "alt.txt"), "x", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(c, "geheim.txt"), "x", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(c, "README"), "x"));
    ASSERT_TRUE(makeDirectory(FixtureVolumes::join(c, "Ordner")));
    ASSERT_TRUE(makeDirectory(FixtureVolumes::join(c, "Versteckt"), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(makeDirectory(FixtureVolumes::join(c, "System"), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN));
    volumes.install(c);

    const std::uint32_t file = fs.fileAttributes(PathForm("C:\\brief.txt"));
    ASSERT_NE(file, Invalid);
    struct Case {
        const char* path;
        std::uint32_t attributes;
    };
    for (const Case& k : {Case{"C:\\alt.txt", file | ReadOnly}, Case{"C:\\geheim.txt", Hidden | Archive},
                          Case{"C:\\ORDNER", Directory}, Case{"C:\\versteckt", Directory | Hidden},
                          Case{"C:\\System\\", Directory | System | Hidden}, Case{"C:\\fehlt", Invalid}})
        EXPECT_EQ(fs.fileAttributes(PathForm(k.path)), k.attributes) << k.path;

    // The subdirectory search gives the directories only, with the bits the tree's filter reads.
    using Reading = platform::SubdirectorySearch::Reading;
    for (Reading reading : {Reading::Streaming, Reading::Whole}) {
        auto dirs = entriesOf("C:\\*.*", reading);
        dirs.erase(".");
        dirs.erase("..");
        EXPECT_EQ(dirs, (std::map<std::string, std::uint32_t>{
                            {"Ordner", Directory}, {"System", Directory | System | Hidden}, {"Versteckt", Directory | Hidden}}));
    }
}

TEST_F(FileSystemTest, FileListingLeavesOutHiddenFilesAndDirectories)
{
    const std::string c = volumes.addDrive('C');
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(c, "brief.txt"), "x"));
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(c, "README"), "x"));
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(c, "alt.txt"), "x", FILE_ATTRIBUTE_READONLY));
    // The system bit alone does not hide a file: system.dat stays in the list, geheim.txt does
    // not.
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(c, "system.dat"), "x", FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(c, "geheim.txt"), "x", FILE_ATTRIBUTE_HIDDEN));
    // Created without the hidden attribute, yet expected to be left out: a leading dot is enough.
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(c, ".profil"), "x"));
    // In ordinary Win32 paths this name means the null device; here it is a real file and must be
    // listed like one.
    ASSERT_TRUE(makeOldFile(FixtureVolumes::join(c, "nul"), "x"));
    ASSERT_TRUE(makeDirectory(FixtureVolumes::join(c, "Ordner")));
    volumes.install(c);

    platform::DirectoryHandle handle;
    std::vector<std::string> names = filesOfCurrentDirectory(handle);
    // The listing's own order is not tested. Sorted by bytes, README comes before the lower-case
    // names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"README", "alt.txt", "brief.txt", "nul", "system.dat"}));
}
