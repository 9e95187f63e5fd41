// The probe by link count: a leaf by its count shows no button at once and is read for links to
// directories while the tree rests; at rest the tree is the same as one that read every probe.
#include "FixtureVolumes.h"
#include "TreeTestSupport.h"
#include "WaitFor.h"
#include "WithoutAccessOverride.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

using namespace dirtree;
using namespace tree_testing;
using testing_support::FixtureVolumes;
using testing_support::waitFor;
using testing_support::WithoutAccessOverride;

namespace {

constexpr tDirType kAllSix = dirTypeOf({dtReadonly, dtHidden, dtSystem, dtArchive, dtNormal, dtAll});

// True where the file system keeps directory link counts at two plus the subdirectories.
bool countsSubdirectories(const std::string& dir)
{
    // A failed call or another file system gives false, and the tests that depend on the shortcut
    // are skipped. Btrfs, for one, reports a link count of 1 for directories, which says nothing
    // about their children.
    struct statfs fs {};
    return ::statfs(dir.c_str(), &fs) == 0 &&
           (fs.f_type == EXT4_SUPER_MAGIC || fs.f_type == TMPFS_MAGIC || fs.f_type == XFS_SUPER_MAGIC);
}

// Every node below a parent, depth first, as "path mark" lines.
void describe(const Tdirtree& tree, const TTreeNode* parent, std::vector<std::string>& out)
{
    for (const TTreeNode* n = parent->getFirstChild(); n; n = n->getNextSibling()) {
        // A placeholder carries no data and is left out here; its parent's mark already shows it.
        if (!n->Data())
            continue;
        out.push_back(n->Data()->Path + " [" + mark(n) + "]");
        describe(tree, n, out);
    }
}

}  // namespace

class LinkCountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Where subdirectories are counted, "leer" has 2 links and "voll" has 4, for "innen" and
        // "leer". Symbolic links add nothing, so "nurverweis" also has 2 although its link leads
        // to a directory.
        c = volumes.addDrive('C');
        FixtureVolumes::makeDir(c, "leer");
        FixtureVolumes::makeFile(c, "nurdateien/a.txt");
        FixtureVolumes::makeDir(c, "voll/innen/tiefer");
        FixtureVolumes::makeDir(c, "voll/leer");
        ::symlink("../nurverweis", (c + "/voll/zurueck").c_str());
        FixtureVolumes::makeDir(c, ".versteckt/innen");
        FixtureVolumes::makeDir(c, "nurversteckt/.innen");
        // Mode 0 makes both locked directories unreadable, yet their link counts, 3 and 2, can
        // still be queried from the parent. A button promised by the count alone could differ from
        // what a read finds.
        FixtureVolumes::makeDir(c, "verschlossen/innen");
        ::chmod((c + "/verschlossen").c_str(), 0);
        FixtureVolumes::makeDir(c, "verschlossenleer");
        ::chmod((c + "/verschlossenleer").c_str(), 0);
        // This link and voll/zurueck lead to each other, so the tree has no natural end here; the
        // tests open a fixed number of levels.
        FixtureVolumes::makeDir(c, "nurverweis");
        ::symlink("../voll", (c + "/nurverweis/zeiger").c_str());
        FixtureVolumes::makeDir(c, "kaputt");
        ::symlink("fehlt", (c + "/kaputt/zeiger").c_str());
        FixtureVolumes::makeFile(c, "dateiverweis/ziel.txt");
        ::symlink("ziel.txt", (c + "/dateiverweis/zeiger").c_str());
        volumes.install(c);
    }
    // Runs before the members are destroyed. Without access, an ordinary user could not empty
    // "verschlossen", so its removal would fail.
    void TearDown() override
    {
        ::chmod((c + "/verschlossen").c_str(), 0755);
        ::chmod((c + "/verschlossenleer").c_str(), 0755);
    }

    std::unique_ptr<Tdirtree> tree(bool byLinkCount, const std::function<void(Tdirtree&)>& setUp)
    {
        auto t = shownTree(false);
        // The switch must be set before the roots are built, because building them already probes.
        t->setProbeByLinkCount(byLinkCount);
        if (setUp)
            setUp(*t);
        t->BuildRoots();
        return t;
    }

    FixtureVolumes volumes;
    std::string c;
};

TEST_F(LinkCountTest, AtRestTheTreeIsTheSameWithTheShortcutAsWithout)
{
    // As root, the permission bits bind only without the access overrides.
    WithoutAccessOverride asOwner;
    struct Case {
        const char* what;
        std::function<void(Tdirtree&)> setUp;
    };
    const Case cases[] = {
        {"defaults", {}},
        {"all six attributes", [](Tdirtree& t) { t.SetDirType(kAllSix); }},
        {"no hidden ones", [](Tdirtree& t) { t.SetDirType(dirTypeOf({dtNormal})); }},
        {"owner vetoes INNEN", [](Tdirtree& t) {
             t.OnAddDir = [](const std::string& path, bool& add) {
                 add = path.size() < 7 || path.compare(path.size() - 7, 7, "\\INNEN\\") != 0;
             };
         }},
    };
    for (const Case& k : cases) {
        // Indexed by the switch: 0 holds the marks from full reads, 1 those from the shortcut.
        std::vector<std::string> seen[2];
        for (bool byLinkCount : {false, true}) {
            auto t = tree(byLinkCount, k.setUp);
            TTreeNode* root = t->Items()->GetFirstNode();
            ASSERT_NE(root, nullptr) << k.what;
            // Carries out the waiting checks now instead of waiting for the tree to rest. It is
            // repeated after each expansion, which may leave new ones behind.
            t->FinishLinkChecks();
            t->Expand(root);
            t->FinishLinkChecks();
            // One level further: what the first level's probes said, then what its children's say.
            std::vector<TTreeNode*> firstLevel;
            for (TTreeNode* n = root->getFirstChild(); n; n = n->getNextSibling())
                firstLevel.push_back(n);
            for (TTreeNode* n : firstLevel) {
                // The mark is taken before opening, since expanding replaces the placeholder by
                // the children found.
                seen[byLinkCount].push_back(n->Data()->Path + " [" + mark(n) + "] before opening");
                t->Expand(n);
            }
            t->FinishLinkChecks();
            describe(*t, root, seen[byLinkCount]);
        }
        EXPECT_EQ(seen[true], seen[false]) << k.what;
        // Two empty lists would compare equal and prove nothing.
        EXPECT_FALSE(seen[false].empty()) << k.what;
    }
}

TEST_F(LinkCountTest, ALeafByItsCountIsReadOnlyOnceTheTreeRests)
{
    if (!countsSubdirectories(c))
        GTEST_SKIP() << "the temporary directory's file system keeps no subdirectory count";
    auto t = tree(true, {});
    TTreeNode* root = t->Items()->GetFirstNode();
    ReadLog log;
    ASSERT_TRUE(t->Expand(root));
    TTreeNode* nurverweis = childByPath(*t, root, "C:\\NURVERWEIS\\");
    ASSERT_NE(nurverweis, nullptr);
    // Read at once: what the count cannot rule out; later: the leaves, for links.
    EXPECT_TRUE(log.read(c + "/voll"));
    EXPECT_FALSE(log.read(c + "/leer"));
    EXPECT_FALSE(log.read(c + "/nurverweis"));
    EXPECT_EQ(mark(nurverweis), "");
    EXPECT_EQ(mark(childByPath(*t, root, "C:\\VOLL\\")), " ");

    // Resting, the tree reads them in slices of its own.
    waitFor([&] { return log.read(c + "/nurverweis"); }, std::chrono::seconds(3));
    EXPECT_TRUE(log.read(c + "/leer"));
    EXPECT_EQ(mark(nurverweis), " ");
    EXPECT_EQ(mark(childByPath(*t, root, "C:\\KAPUTT\\")), "");
    EXPECT_EQ(mark(childByPath(*t, root, "C:\\DATEIVERWEIS\\")), "");
}

TEST_F(LinkCountTest, BigFlatLeavesAreReadInSlicesAndStillShowALinkToADirectoryAmongThousandsOfFiles)
{
    if (!countsSubdirectories(c))
        GTEST_SKIP() << "the temporary directory's file system keeps no subdirectory count";
    // More entries than one step of a slice reads: the check goes on where it stopped.
    for (const char* dir : {"grossmitverweis", "grossohne"}) {
        const std::string d = FixtureVolumes::makeDir(c, dir);
        for (int i = 0; i < 3000; ++i)
            ::close(::open((d + "/f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    }
    ::symlink("../voll", (c + "/grossmitverweis/zeiger").c_str());
    ::symlink("../nurdateien/a.txt", (c + "/grossohne/datei").c_str());
    auto t = tree(true, {});
    TTreeNode* root = t->Items()->GetFirstNode();
    ASSERT_TRUE(t->Expand(root));
    TTreeNode* with = childByPath(*t, root, "C:\\GROSSMITVERWEIS\\");
    TTreeNode* without = childByPath(*t, root, "C:\\GROSSOHNE\\");
    ASSERT_NE(with, nullptr);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(mark(with), "");
    EXPECT_TRUE(t->LinkChecksPending());
    waitFor([&] { return !t->LinkChecksPending(); });
    EXPECT_FALSE(t->LinkChecksPending());
    EXPECT_EQ(mark(with), " ");
    EXPECT_EQ(mark(without), "");
}

TEST_F(LinkCountTest, AClickOrKeyOnANodeWaitingForItsCheckFinishesTheCheckFirst)
{
    if (!countsSubdirectories(c))
        GTEST_SKIP() << "the temporary directory's file system keeps no subdirectory count";
    struct Case {
        const char* what;
        std::function<void(Tdirtree&, TTreeNode* target)> act;
    };
    const Case cases[] = {
        {"a click on its caption",
         [](Tdirtree& t, TTreeNode* target) {
             QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(t.Items()->indexOf(target)).center());
         }},
        {"Down arrow arriving at it",
         [](Tdirtree& t, TTreeNode* target) {
             // Starts from the sibling just above, so the key arrives at the target. This needs a
             // target that is not the first child.
             t.setCurrentIndex(t.Items()->indexOf(target->Parent()->Item(target->Index() - 1)));
             QTest::keyClick(&t, Qt::Key_Down);
         }},
    };
    for (const Case& k : cases) {
        auto t = tree(true, {});
        TTreeNode* root = t->Items()->GetFirstNode();
        ASSERT_TRUE(t->Expand(root));
        TTreeNode* nurverweis = childByPath(*t, root, "C:\\NURVERWEIS\\");
        ASSERT_NE(nurverweis, nullptr);
        // Makes sure the check is still waiting; otherwise the mark after the gesture would prove
        // nothing.
        ASSERT_EQ(mark(nurverweis), "") << k.what;
        k.act(*t, nurverweis);
        EXPECT_EQ(t->Selected(), nurverweis) << k.what;
        // No waiting in between: the gesture itself must have finished the check, or Right would
        // find nothing to open.
        EXPECT_EQ(mark(nurverweis), " ") << k.what;
        // Right now opens it, through the link.
        QTest::keyClick(t.get(), Qt::Key_Right);
        EXPECT_TRUE(t->IsExpanded(nurverweis)) << k.what;
        EXPECT_EQ(captions(*t, nurverweis), std::vector<std::string>{"zeiger"}) << k.what;
    }
}
