// A directory's own time, as the subfolder command's folder times set it: only a directory, only
// the very one identified, never through a link, never a read-only one, read back and taken back
// exactly; "." is the held directory itself.
#include "FixtureVolumes.h"
#include "StampTestSupport.h"
#include "platform/DirectoryHandle.h"
#include "platform/Errors.h"
#include "platform/LastWriteTime.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testing_support::FileSnapshot;
using testing_support::FixtureVolumes;
namespace error = platform::error;

namespace {

platform::FileIdentity identityOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    platform::FileIdentity identity;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.isLink = S_ISLNK(st.st_mode);
    identity.known = true;
    return identity;
}

}  // namespace

TEST(DirectoryStamp, OnlyTheVeryDirectoryIsStampedAndTakenBackExactly)
{
    FixtureVolumes volumes;
    const std::string top = FixtureVolumes::makeDir(volumes.base(), "Oben");
    const std::string ordner = FixtureVolumes::makeDir(top, "Ordner");
    FixtureVolumes::makeDir(top, "Nurlesen");
    ::chmod((top + "/Nurlesen").c_str(), 0555);
    testing_support::makeOldFile(top, "datei.txt", "x");
    std::filesystem::create_directory_symlink(ordner, top + "/verweis");
    // Replaced by another directory made while it still stood, so the two cannot share an inode.
    FixtureVolumes::makeDir(top, "Ersetzt");
    const platform::FileIdentity replacedIdentity = identityOf(top + "/Ersetzt");
    FixtureVolumes::makeDir(top, "Neu");
    std::filesystem::remove(top + "/Ersetzt");
    std::filesystem::rename(top + "/Neu", top + "/Ersetzt");
    platform::DirectoryHandle held;
    ASSERT_EQ(held.open(top), 0);
    const platform::FileTime time{1'700'000'000, 123'456'789};
    struct Case {
        const char* name;
        platform::FileIdentity listed;
        int result;
    };
    const Case cases[] = {
        {"Ordner", identityOf(ordner), 0},
        {".", identityOf(top), 0},
        {"datei.txt", identityOf(top + "/datei.txt"), error::NotDirectory},
        {"verweis", identityOf(top + "/verweis"), error::Stale},  // a link to one: never followed to it
        {"verweis", identityOf(ordner), error::Stale},            // nor taken for the directory it leads to
        {"verweis", platform::FileIdentity{}, error::NotDirectory},
        {"Nurlesen", identityOf(top + "/Nurlesen"), error::AccessDenied},     // also as root
        {"Ersetzt", replacedIdentity, error::Stale},
        {"..", identityOf(volumes.base()), error::InvalidArgument},
    };
    for (const Case& k : cases) {
        const std::string path = k.name == std::string(".") ? top : top + "/" + k.name;
        const FileSnapshot before = FileSnapshot::of(path);
        platform::StampedFile stamped;
        EXPECT_EQ(platform::setDirectoryLastWriteTime(held, k.name, k.listed, platform::StampTimes{time, {}, {}}, stamped),
                  k.result)
            << k.name;
        if (k.result != 0) {
            EXPECT_EQ(FileSnapshot::of(path), before) << k.name;
            continue;
        }
        EXPECT_TRUE(stamped.directory) << k.name;
        EXPECT_EQ(FileSnapshot::of(path).modificationNs, time.seconds * 1'000'000'000 + time.nanoseconds) << k.name;
        // The file stamp's own rules refuse it, and its undo stamps only a directory back.
        platform::StampedFile asFile;
        EXPECT_EQ(platform::setLastWriteTime(held, k.name, k.listed, platform::StampTimes{time, {}, {}}, asFile),
                  k.name == std::string(".") ? error::InvalidArgument : error::IsDirectory)
            << k.name;
        EXPECT_EQ(platform::restoreLastWriteTime(held, k.name, stamped), 0) << k.name;
        EXPECT_EQ(FileSnapshot::of(path), before) << k.name;
    }
    ::chmod((top + "/Nurlesen").c_str(), 0755);
}
