/*
 * Checks selecting a directory by its path. SetDirectory takes a path in any case, reads the nodes
 * on the way down and moves the selection, which then shows in GetDirectory, in the drive's memory
 * slot and through OnChange. A path that leads to no listed node leaves the selection alone and
 * fires no event. Setters that alter what is listed rebuild the tree and select the former
 * directory again, or fall back to a remembered one. Separate tests with their own trees bound the
 * disk reads of a deep path and check what a narrow pane shows.
 */
#include "FixtureVolumes.h"
#include "TreeTestSupport.h"
#include "dirtree/Tdirtree.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using namespace dirtree;

using testing_support::FixtureVolumes;
using namespace tree_testing;

namespace {

// C: with WINDOWS\SYSTEM (host spelling "Windows\System") and a start directory, D: with DATA,
// E: a removable drive without medium, N: a network drive.
class PathSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = volumes.addDrive('C');
        d = volumes.addDrive('D');
        volumes.addDrive('E', platform::DriveType::Removable, false);
        n = volumes.addDrive('N', platform::DriveType::Remote);
        FixtureVolumes::makeDir(c, "Windows/System");
        FixtureVolumes::makeDir(c, "Programme/.versteckt");
        start = FixtureVolumes::makeDir(c, "Start");
        FixtureVolumes::makeDir(d, "DATA");
        FixtureVolumes::makeDir(n, "Freigabe/Projekte");
        volumes.install(start);
        tree = shownTree();
        changes = 0;
        // Attached only after the tree is up, so the count covers just what a test itself causes.
        tree->OnChange = [this](QObject*, TTreeNode*) { ++changes; };
    }

    // Declared before the tree and so destroyed after it; the tree's end still finds its volumes
    // in place.
    FixtureVolumes volumes;
    std::string c, d, n, start;
    std::unique_ptr<Tdirtree> tree;
    int changes = 0;
};

}  // namespace

TEST(PathHelpers, CountBackslashesAndLeadingPath)
{
    EXPECT_EQ(CountBackslashes("C:\\WINDOWS\\SYSTEM\\"), 3);
    EXPECT_EQ(CountBackslashes(""), 0);
    EXPECT_EQ(LeadingPath("C:\\WINDOWS\\SYSTEM\\", 1), "C:\\");
    EXPECT_EQ(LeadingPath("C:\\WINDOWS\\SYSTEM\\", 2), "C:\\WINDOWS\\");
    EXPECT_EQ(LeadingPath("C:\\WINDOWS", 5), "C:\\WINDOWS");
}

TEST_F(PathSelectionTest, APathInAnyCaseSelectsItsNodeAndReportsItAndItsLetter)
{
    EXPECT_EQ(tree->GetDirectory(), "?");
    EXPECT_EQ(tree->GetDriveLetter(), '?');
    for (const char* value : {"c:\\windows", "C:\\WINDOWS\\", "C:\\Windows", "c:\\WiNdOwS\\"}) {
        // Back to the root first; otherwise the selection left by the previous spelling would
        // satisfy the checks even if this one did nothing.
        tree->SetDirectory("C:\\");
        tree->SetDirectory(value);
        EXPECT_EQ(tree->GetDirectory(), "C:\\WINDOWS\\") << value;
        EXPECT_EQ(tree->GetDriveLetter(), 'C') << value;
        EXPECT_EQ(text(tree->Selected()), "Windows") << value;
    }
    // A drive root is taken without looking at the disk: E: has no medium.
    tree->SetDirectory("e:");
    EXPECT_EQ(tree->GetDirectory(), "E:\\");
    EXPECT_EQ(tree->GetDriveLetter(), 'E');
}

TEST_F(PathSelectionTest, PathsThatAreNotInTheTreeLeaveTheSelection)
{
    tree->SetDirectory("C:\\WINDOWS\\SYSTEM\\");
    const int before = changes;
    tree->SetDirType(dirTypeOf({dtNormal}));  // hidden directories are no longer listed
    ASSERT_EQ(tree->GetDirectory(), "C:\\WINDOWS\\SYSTEM\\");
    // The rebuild caused by SetDirType selects the directory again and so fires OnChange itself;
    // the count to compare with is therefore taken after it.
    const int afterRebuild = changes;

    // The directory .VERSTECKT exists on disk but is not listed under dtNormal alone; in
    // C:\START\X the parent exists and the last step does not.
    for (const char* value : {"?", "", "C:\\GIBTESNICHT\\", "C:\\PROGRAMME\\.VERSTECKT\\", "Q:\\", "C:\\START\\X"}) {
        tree->SetDirectory(value);
        EXPECT_EQ(tree->GetDirectory(), "C:\\WINDOWS\\SYSTEM\\") << value;
    }
    EXPECT_EQ(changes, afterRebuild);
    EXPECT_GT(afterRebuild, before);
    // The nodes above the hidden directory were read on the way.
    TTreeNode* programme = tree->FindChild(tree->FindRoot("C:\\"), "C:\\PROGRAMME\\");
    ASSERT_NE(programme, nullptr);
    EXPECT_TRUE(programme->Data()->Loaded);
}

TEST_F(PathSelectionTest, EachDriveRemembersItsLastSelection)
{
    EXPECT_EQ(tree->DriveDir('C'), "C:\\START\\");  // seeded from the current directory
    EXPECT_EQ(tree->DriveDir('D'), "D:\\");
    tree->SetDirectory("C:\\WINDOWS\\SYSTEM\\");
    tree->SetDirectory("d:\\data");
    tree->SetDirectory("N:\\FREIGABE\\");
    EXPECT_EQ(tree->DriveDir('C'), "C:\\WINDOWS\\SYSTEM\\");
    EXPECT_EQ(tree->DriveDir('D'), "D:\\DATA\\");
    EXPECT_EQ(tree->DriveDir('N'), "N:\\FREIGABE\\");
    EXPECT_EQ(tree->DriveDir('E'), "E:\\");
    EXPECT_EQ(changes, 3);
}

TEST_F(PathSelectionTest, SettersRebuildOnlyOnAChangedValueAndReselect)
{
    tree->SetDirectory("C:\\WINDOWS\\");
    int deleted = 0;
    // A rebuild deletes the old nodes, so this count tells whether one took place.
    tree->OnDeleteItem = [&](QObject*, TTreeNode*) { ++deleted; };
    {
        ReadLog log;
        tree->SetDirType(tree->DirType());
        tree->SetAllowNetwork(true);
        tree->SetGoBelowRecycleBin(true);
        EXPECT_TRUE(log.reads.empty());
        EXPECT_EQ(deleted, 0);
    }
    tree->SetDirType(dirTypeOf({dtNormal, dtHidden}));
    EXPECT_GT(deleted, 0);  // rebuilt
    EXPECT_EQ(tree->GetDirectory(), "C:\\WINDOWS\\");
    tree->SetGoBelowRecycleBin(false);
    EXPECT_EQ(tree->GetDirectory(), "C:\\WINDOWS\\");
    // The counter is a local, while the tree is a fixture member that lives longer; its
    // destruction would otherwise call the handler with a dangling reference.
    tree->OnDeleteItem = nullptr;
}

TEST_F(PathSelectionTest, NetworkOffWhileANetworkDirectoryIsSelectedFallsBackToARememberedDirectory)
{
    // D: is read at start; C: is the first root without the unread mark.
    tree->SetDirectory("N:\\FREIGABE\\PROJEKTE\\");
    ASSERT_EQ(tree->GetDirectory(), "N:\\FREIGABE\\PROJEKTE\\");
    tree->SetAllowNetwork(false);
    EXPECT_EQ(tree->FindRoot("N:\\"), nullptr);
    EXPECT_EQ(tree->GetDirectory(), "C:\\START\\");

    // With C:'s remembered directory gone, the root itself.
    tree->SetAllowNetwork(true);
    tree->SetDirectory("N:\\FREIGABE\\");
    // The working directory is moved to the drive's root before the start directory is removed, as
    // some systems refuse to remove one in use.
    std::filesystem::current_path(c);
    std::filesystem::remove(start);
    tree->SetAllowNetwork(false);
    EXPECT_EQ(tree->GetDirectory(), "C:\\");
    // Falling back to the root also overwrites the slot for C, so the vanished directory is
    // forgotten.
    EXPECT_EQ(tree->DriveDir('C'), "C:\\");
}

TEST_F(PathSelectionTest, RebuildWithNothingSelectedSelectsTheRememberedStartDirectory)
{
    ASSERT_EQ(tree->GetDirectory(), "?");
    tree->RebuildTree();
    EXPECT_EQ(tree->GetDirectory(), "C:\\START\\");
}

TEST(PathSelectionLoads, ADeepPathReadsOnlyTheDirectoriesAlongItAndProbesOnlyTheirChildren)
{
    FixtureVolumes volumes;
    const std::string c = volumes.addDrive('C');
    constexpr int kDepth = 20, kSiblings = 1000;
    std::string host = c, path = "C:\\";
    std::set<std::string> along = {c}, children;
    for (int level = 0; level < kDepth; ++level) {
        for (int i = 0; i < kSiblings; ++i)
            std::filesystem::create_directory(host + "/d" + std::to_string(i));
        for (int i = 0; i < kSiblings; ++i)
            children.insert(host + "/d" + std::to_string(i));
        // Only d500 is given children, so each level has one way down and 999 siblings with
        // nothing below them.
        host += "/d500";
        path += "D500\\";
        along.insert(host);
    }
    volumes.install(c);
    auto tree = shownTree();

    // Started after the tree is shown, so reads made for the roots do not count.
    ReadLog log;
    tree->SetDirectory(path);
    ASSERT_EQ(tree->GetDirectory(), path);

    std::map<std::string, int> loads, probes;
    for (const std::string& read : log.reads) {
        // The d500 directories are in both sets; asking for the path first counts them as loads.
        if (along.count(read))
            ++loads[read];
        else if (children.count(read))
            ++probes[read];
        else
            ADD_FAILURE() << "read outside the path and its children: " << read;
    }
    // That is 21 directories, the drive root and 20 levels. Each may be read once, so one that was
    // probed first and loaded later would show as 2.
    EXPECT_EQ(loads.size(), along.size());
    for (const auto& [dir, count] : loads)
        EXPECT_EQ(count, 1) << dir;
    for (const auto& [dir, count] : probes)
        EXPECT_EQ(count, 1) << dir;
    // The siblings on every level but the last are probed when the path is shown.
    EXPECT_EQ(probes.size(), static_cast<std::size_t>(kDepth * (kSiblings - 1)));
}

// Tool tips are asked for as the view would ask: a help event on the pane at a point.
QString toolTipAt(QWidget* pane, const QPoint& at)
{
    // A tip left from an earlier call must be gone, or it would be taken for the answer to this
    // one.
    QToolTip::hideText();
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); });  // a tip hides after a short delay
    QHelpEvent help(QEvent::ToolTip, at, pane->mapToGlobal(at));
    QApplication::sendEvent(pane, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(PathSelectionView, ADeepSelectionKeepsItsCaptionInViewAndACutCaptionShowsInFull)
{
    FixtureVolumes volumes;
    const std::string c = volumes.addDrive('C');
    const std::string deep = FixtureVolumes::makeDir(
        c, "Projekte_mit_langem_Namen/Unterverzeichnis_Nummer_Eins/Noch_eine_Ebene_tiefer/Bilder_vom_Urlaub");
    volumes.install(c);
    auto tree = std::make_unique<Tdirtree>();
    // Sized before it is shown, and narrow enough that the deepest caption cannot be seen without
    // scrolling.
    tree->resize(153, 394);
    tree->show();
    tree->SetDirectory("C:\\PROJEKTE_MIT_LANGEM_NAMEN\\UNTERVERZEICHNIS_NUMMER_EINS\\NOCH_EINE_EBENE_TIEFER\\"
                       "BILDER_VOM_URLAUB\\");
    QApplication::processEvents();
    const QRect selected = tree->visualRect(tree->currentIndex());
    ASSERT_FALSE(selected.isNull());
    EXPECT_GE(selected.left(), 0);
    EXPECT_LT(selected.left() + 40, tree->viewport()->width());  // icon and the caption's start show
    EXPECT_GT(tree->horizontalScrollBar()->value(), 0);

    // The root's caption is scrolled off to the left now, so its tip tells it in full.
    const QRect root = tree->visualRect(tree->Items()->indexOf(tree->FindRoot("C:\\")));
    // Only the height comes from the root's rectangle; its horizontal centre may lie outside the
    // pane while the tree is scrolled.
    EXPECT_FALSE(toolTipAt(tree->viewport(), QPoint(2, root.center().y())).isEmpty());
    tree->horizontalScrollBar()->setValue(0);
    const QRect rootNow = tree->visualRect(tree->Items()->indexOf(tree->FindRoot("C:\\")));
    EXPECT_EQ(toolTipAt(tree->viewport(), rootNow.center()), QString());  // nothing cut off
    TTreeNode* longNode = tree->FindChild(tree->FindRoot("C:\\"), "C:\\PROJEKTE_MIT_LANGEM_NAMEN\\");
    const QRect longRect = tree->visualRect(tree->Items()->indexOf(longNode));
    // A point 20 pixels from the left edge stays inside the pane, whereas the centre of the long
    // caption may not.
    EXPECT_EQ(toolTipAt(tree->viewport(), QPoint(longRect.left() + 20, longRect.center().y())),
              QStringLiteral("Projekte_mit_langem_Namen"));
}
