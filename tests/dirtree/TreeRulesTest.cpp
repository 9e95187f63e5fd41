/*
 * Checks three rules that need no tree and no disk: which directories a tDirType set lists, which
 * paths lie below a recycled folder, and which drive types have their root read only when asked
 * for. Each is a plain function of its arguments, so a table of inputs and expected answers
 * exercises it.
 */
#include "dirtree/TreeRules.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

using namespace dirtree;
namespace attr = platform::attr;

// The read-only bit is ignored, while archive and system are not: dtNormal does not list an
// archive directory, nor dtHidden one that is hidden and system. With dtAll even all of these bits
// together are listed.
TEST(TreeRules, TheAttributeRuleListsByTheSetsMembers)
{
    const tDirType normalOnly = dirTypeOf({dtNormal});
    const tDirType hiddenOnly = dirTypeOf({dtHidden});
    const tDirType normalAndHidden = dirTypeOf({dtNormal, dtHidden});
    const tDirType all = dirTypeOf({dtAll});
    struct Case {
        const char* what;
        tDirType set;
        std::uint32_t attributes;
        bool listed;
    };
    const Case cases[] = {
        {"plain directory, normal", normalOnly, attr::Directory, true},
        {"hidden directory, normal only", normalOnly, attr::Directory | attr::Hidden, false},
        {"hidden directory, hidden only", hiddenOnly, attr::Directory | attr::Hidden, true},
        {"plain directory, hidden only", hiddenOnly, attr::Directory, false},
        {"hidden and system, hidden only", hiddenOnly, attr::Directory | attr::Hidden | attr::System, false},
        {"hidden directory, normal and hidden", normalAndHidden, attr::Directory | attr::Hidden, true},
        {"archive directory, normal only", normalOnly, attr::Directory | attr::Archive, false},
        {"anything, all", all, attr::Directory | attr::Hidden | attr::System | attr::Archive, true},
        {"read-only directory, normal only", normalOnly, attr::Directory | attr::ReadOnly, true},
        {"nothing in the set", 0, attr::Directory, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(MatchesDirType(k.set, k.attributes), k.listed) << k.what;
}

TEST(TreeRules, OnlyWhatLiesBelowARecycledFolderCounts)
{
    struct Case {
        const char* path;
        bool below;
    };
    // The folder name must match as a whole path component, in any case and at any depth, with
    // something following it; the folder itself is not below.
    const Case cases[] = {
        {"C:\\RECYCLED\\", false},          {"C:\\RECYCLED\\A\\", true},
        {"C:\\recycled\\a\\b\\", true},     {"D:\\DATEN\\Recycled\\X\\", true},
        {"C:\\RECYCLEDX\\A\\", false},      {"C:\\XRECYCLED\\A\\", false},
        {"C:\\", false},                    {"C:\\RECYCLED", false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(IsBelowRecycleBin(k.path), k.below) << k.path;
}

TEST(TreeRules, RootsOfDrivesThatMayBeSlowOrAbsentAreReadOnDemand)
{
    using T = platform::DriveType;
    struct Case {
        T type;
        bool onDemand;
    };
    // Only fixed and RAM disks are read at once; a type that says nothing about the drive is
    // treated like a slow one.
    for (const Case& k : {Case{T::Fixed, false}, Case{T::RamDisk, false}, Case{T::Removable, true},
                          Case{T::CdRom, true}, Case{T::Remote, true}, Case{T::Unknown, true}, Case{T::NoRootDir, true}})
        EXPECT_EQ(RootIsReadOnDemand(k.type), k.onDemand) << static_cast<int>(k.type);
}
