#include "FixtureVolumes.h"
#ifndef _WIN32
#include "WithoutAccessOverride.h"
#endif
#include "ProgramFixture.h"
#include "app/HauptPrg.h"
#include "platform/HostCalls.h"
#include "dirtree/Tdirtree.h"
#include "lists/DirectoryList.h"
#include "lists/DriveBox.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"

#include <QTest>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace dirtree;

using testing_support::FixtureVolumes;

namespace {

// Clicks the centre of the node's row. visualRect answers in viewport coordinates, so the event
// has to go to the viewport and not to the tree widget. The node's ancestors must be expanded,
// because a row that is not laid out has no valid rectangle.
void clickNode(Tdirtree& tree, TTreeNode* node)
{
    const QRect r = tree.visualRect(tree.Items()->indexOf(node));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

class TreeClickTest : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        d = volumes.addDrive('D');
        volumes.addDrive('E', platform::DriveType::Removable, false);
        fotos = FixtureVolumes::makeDir(c, "Fotos");
        FixtureVolumes::makeFile(fotos, "urlaub.jpg");
        daten = FixtureVolumes::makeDir(d, "Daten");
        FixtureVolumes::makeFile(daten, "tabelle.ods");
        start = FixtureVolumes::makeDir(c, "Start");
        FixtureVolumes::makeFile(start, "brief.txt");
        // Directories the tests below change once the tree has listed them.
        locked = FixtureVolumes::makeDir(c, "Tresor");
        FixtureVolumes::makeFile(locked, "geheim.txt");
        gone = FixtureVolumes::makeDir(c, "Weg");
        const std::string twins = FixtureVolumes::makeDir(c, "Zwillinge");
        twinUpper = FixtureVolumes::makeDir(twins, "Foo");
        FixtureVolumes::makeFile(FixtureVolumes::makeDir(twins, "foo"), "von_foo.txt");
        startIn(start);
    }

    std::string d, fotos, daten, start, locked, gone, twinUpper;
};

TEST_F(TreeClickTest, AClickMovesTheListsAndTheCurrentDirectoryToTheTreesDirectory)
{
    Tdirtree& tree = *HauptForm->dir;
    ASSERT_NE(tree.FindRoot("C:\\"), nullptr);
    struct Step {
        const char* select;
        const char* listed;
        std::string host;
    };
    const Step steps[] = {
        {"C:\\FOTOS\\", "C:\\Fotos", fotos},   // host spelling differs in case
        {"d:\\daten", "D:\\Daten", daten},
        {"C:\\", "C:\\", c},
    };
    for (const Step& s : steps) {
        tree.SetDirectory(s.select);
        clickNode(tree, tree.Selected());
        EXPECT_EQ(HauptForm->drive->drive(), s.listed[0]) << s.select;
        EXPECT_EQ(HauptForm->dir2->directory().bytes(), s.listed) << s.select;
        EXPECT_EQ(HauptForm->file1->directory().bytes(), s.listed) << s.select;
        EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), s.host) << s.select;
    }
    tree.SetDirectory("C:\\FOTOS\\");
    clickNode(tree, tree.Selected());
    ASSERT_EQ(HauptForm->file1->count(), 1);
    EXPECT_EQ(HauptForm->file1->name(0), "urlaub.jpg");
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(TreeClickTest, AClickWithNothingSelectedChangesAndShowsNothing)
{
    Tdirtree& tree = *HauptForm->dir;
    tree.ClearSelected();
    ASSERT_EQ(tree.GetDirectory(), "?");
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(70, tree.viewport()->height() - 5));
    EXPECT_TRUE(messages.messages().empty());
    // A click on an expand button opens or closes the node and selects nothing.
    TTreeNode* root = tree.FindRoot("C:\\");
    const QRect r = tree.visualRect(tree.Items()->indexOf(root));
    const bool wasExpanded = tree.IsExpanded(root);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(r.left() - tree.indentation() / 2, r.center().y()));
    EXPECT_NE(tree.IsExpanded(root), wasExpanded);
    EXPECT_EQ(tree.GetDirectory(), "?");
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(HauptForm->file1->directory().bytes(), "C:\\Start");
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), start);
}

TEST_F(TreeClickTest, ADriveWithoutMediumReportsThroughTheGuardAndTheListsStay)
{
    Tdirtree& tree = *HauptForm->dir;
    tree.SetDirectory("E:");
    ASSERT_EQ(tree.GetDirectory(), "E:\\");
    clickNode(tree, tree.Selected());
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Oops, Senf im Laufwerk ?"));
    EXPECT_EQ(HauptForm->file1->directory().bytes(), "C:\\Start");
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), start);
}

TEST_F(TreeClickTest, KeyboardMovesTheListsOnceTheKeysRestOrAtOnceOnEnter)
{
    Tdirtree& tree = *HauptForm->dir;
    tree.SetDirectory("C:\\");
    clickNode(tree, tree.Selected());
    ASSERT_EQ(HauptForm->file1->directory().bytes(), "C:\\");
    // C:\ holds Fotos and Start; each Down moves the highlight one node on.
    QTest::keyClick(&tree, Qt::Key_Down);
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(tree.GetDirectory(), "C:\\START\\");
    EXPECT_EQ(tree.DriveDir('C'), "C:\\START\\");
    EXPECT_EQ(HauptForm->file1->directory().bytes(), "C:\\");  // the keys have not rested yet
    // Once the keys rest the move runs; a busy machine may take longer than the delay to get there.
    (void)QTest::qWaitFor([] { return HauptForm->file1->directory().bytes() == "C:\\Start"; },
                          THauptForm::kKeyboardMoveDelayMs + 5000);
    EXPECT_EQ(HauptForm->file1->directory().bytes(), "C:\\Start");
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), start);

    QTest::keyClick(&tree, Qt::Key_Up);
    QTest::keyClick(&tree, Qt::Key_Return);
    EXPECT_EQ(HauptForm->file1->directory().bytes(), "C:\\Fotos");
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), fotos);
    // The focus leaving the tree carries out a waiting move.
    QTest::keyClick(&tree, Qt::Key_Down);
    HauptForm->file1->setFocus();
    EXPECT_EQ(HauptForm->file1->directory().bytes(), "C:\\Start");
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(TreeClickTest, RightMiddleAndEmptySpaceClicksLeaveSelectionHighlightAndListsAlone)
{
    Tdirtree& tree = *HauptForm->dir;
    tree.SetDirectory("C:\\FOTOS\\");
    clickNode(tree, tree.Selected());
    TTreeNode* startNode = tree.FindChild(tree.FindRoot("C:\\"), "C:\\START\\");
    ASSERT_NE(startNode, nullptr);
    const QRect other = tree.visualRect(tree.Items()->indexOf(startNode));
    const QPoint below(20, tree.viewport()->height() - 3);
    ASSERT_FALSE(tree.indexAt(below).isValid());
    struct Click {
        const char* what;
        Qt::MouseButton button;
        QPoint at;
        bool twice;
    };
    const Click clicks[] = {
        {"right button on another node", Qt::RightButton, other.center(), false},
        {"middle button on another node", Qt::MiddleButton, other.center(), false},
        {"right double click on another node", Qt::RightButton, other.center(), true},
        {"left button on empty space", Qt::LeftButton, below, false},
        {"left double click on empty space", Qt::LeftButton, below, true},
        {"left button beside the captions", Qt::LeftButton, QPoint(tree.viewport()->width() - 2, other.center().y()),
         false},
    };
    for (const Click& k : clicks) {
        if (k.twice)
            QTest::mouseDClick(tree.viewport(), k.button, {}, k.at);
        else
            QTest::mouseClick(tree.viewport(), k.button, {}, k.at);
        EXPECT_EQ(tree.GetDirectory(), "C:\\FOTOS\\") << k.what;
        EXPECT_TRUE(tree.selectionModel()->isSelected(tree.currentIndex())) << k.what;
        EXPECT_EQ(tree.selectionModel()->selectedIndexes().size(), 1) << k.what;
        EXPECT_EQ(HauptForm->file1->directory().bytes(), "C:\\Fotos") << k.what;
    }
    // A left click with Ctrl on the highlighted node cannot take the highlight off it either.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree.visualRect(tree.currentIndex()).center());
    EXPECT_TRUE(tree.selectionModel()->isSelected(tree.currentIndex()));
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), fotos);
    EXPECT_TRUE(messages.messages().empty());
}

#ifndef _WIN32  // a directory without read permission and a process without CAP_DAC_OVERRIDE
TEST_F(TreeClickTest, ADirectoryThatCanBeEnteredButNotListedShowsAnEmptyListWithoutAMessage)
{
    ::chmod(locked.c_str(), 0300);
    testing_support::WithoutAccessOverride ordinaryOwner;
    if (!ordinaryOwner.active())
        GTEST_SKIP() << "capabilities cannot be changed here";
    Tdirtree& tree = *HauptForm->dir;
    tree.SetDirectory("C:\\FOTOS\\");
    clickNode(tree, tree.Selected());
    ASSERT_EQ(HauptForm->file1->count(), 1);
    tree.SetDirectory("C:\\TRESOR\\");
    ASSERT_EQ(tree.GetDirectory(), "C:\\TRESOR\\");
    clickNode(tree, tree.Selected());
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(HauptForm->file1->directory().bytes(), "C:\\Tresor");
    EXPECT_EQ(HauptForm->file1->count(), 0);
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), locked);
    EXPECT_EQ(tree.GetDirectory(), "C:\\TRESOR\\");
}
#endif

TEST_F(TreeClickTest, AfterEveryFailedMoveTheTreeHighlightsWhatTheListShows)
{
    Tdirtree& tree = *HauptForm->dir;
    struct Case {
        const char* what;
        const char* node;
        std::function<void()> before;  // after the tree has listed the node, before the click
    };
    const Case cases[] = {
        {"a directory removed after it was listed", "C:\\WEG\\", [&] { std::filesystem::remove_all(gone); }},
        {"a drive without medium", "E:\\", [] {}},
        {"the listed one of two case twins removed", "C:\\ZWILLINGE\\FOO\\",
         [&] { std::filesystem::remove_all(twinUpper); }},
    };
    for (const Case& k : cases) {
        tree.SetDirectory("C:\\FOTOS\\");
        clickNode(tree, tree.Selected());
        ASSERT_EQ(HauptForm->file1->directory().bytes(), "C:\\Fotos") << k.what;
        tree.SetDirectory(k.node);
        ASSERT_EQ(tree.GetDirectory(), k.node) << k.what;
        if (std::string(k.node) == "C:\\ZWILLINGE\\FOO\\") {
            ASSERT_EQ(tree.GetSpelledDirectory(), "C:\\Zwillinge\\Foo\\");
        }
        k.before();
        messages.clear();

        clickNode(tree, tree.Selected());

        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Oops, Senf im Laufwerk ?")}) << k.what;
        EXPECT_EQ(HauptForm->file1->directory().bytes(), "C:\\Fotos") << k.what;
        EXPECT_EQ(HauptForm->file1->count(), 1) << k.what;
        EXPECT_EQ(tree.GetSpelledDirectory(), "C:\\Fotos\\") << k.what;
        EXPECT_TRUE(tree.selectionModel()->isSelected(tree.currentIndex())) << k.what;
        EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), fotos) << k.what;
    }
}

TEST_F(TreeClickTest, OneClickOnADirectoryOfTheSameDriveOrAnotherLooksItUpOpensAndEntersItOnceAndListsItOnce)
{
    Tdirtree& tree = *HauptForm->dir;
    struct Click {
        const char* node;
        const char* listed;
        std::string host;
    };
    // From the start directory on C: to another directory of C:, then across to D:.
    const Click clicks[] = {
        {"C:\\FOTOS\\", "C:\\Fotos", fotos},
        {"D:\\DATEN\\", "D:\\Daten", daten},
    };
    for (const Click& k : clicks) {
        tree.SetDirectory(k.node);
        ASSERT_EQ(tree.GetDirectory(), k.node);
        const QRect r = tree.visualRect(tree.currentIndex());
        platform::hostCalls() = platform::HostCalls{};
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
        const platform::HostCalls calls = platform::hostCalls();
        EXPECT_EQ(HauptForm->file1->directory().bytes(), k.listed) << k.node;
        EXPECT_EQ(HauptForm->drive->drive(), k.listed[0]) << k.node;
        EXPECT_EQ(calls.lookups, 1) << k.node;
        EXPECT_EQ(calls.opens, 1) << k.node;
        EXPECT_EQ(calls.enters, 1) << k.node;
        EXPECT_EQ(calls.listings, 1) << k.node;
        EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), k.host) << k.node;
    }
    EXPECT_TRUE(messages.messages().empty());
}
