#include "FixtureVolumes.h"
#include "ProgramForms.h"
#include "app/HauptPrg.h"
#include "dirtree/Tdirtree.h"
#include "ui/DirectoryList.h"
#include "ui/DriveBox.h"
#include "ui/FileListBox.h"
#include "ui/MessageBox.h"

#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

using testing_support::FixtureVolumes;

namespace {

void clickNode(Tdirtree& tree, TTreeNode* node)
{
    const QRect r = tree.visualRect(tree.Items()->indexOf(node));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

class TreeClickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = volumes.addDrive('C');
        d = volumes.addDrive('D');
        volumes.addDrive('E', platform::DriveType::Removable, false);
        fotos = FixtureVolumes::makeDir(c, "Fotos");
        FixtureVolumes::makeFile(fotos, "urlaub.jpg");
        daten = FixtureVolumes::makeDir(d, "Daten");
        FixtureVolumes::makeFile(daten, "tabelle.ods");
        start = FixtureVolumes::makeDir(c, "Start");
        FixtureVolumes::makeFile(start, "brief.txt");
        volumes.install(start);
        app = testing_support::createProgramForms();
    }

    FixtureVolumes volumes;
    std::string c, d, fotos, daten, start;
    std::unique_ptr<ui::Application> app;
    ui::MessageRecorder messages;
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
        EXPECT_EQ(HauptForm->dir2->directory(), s.listed) << s.select;
        EXPECT_EQ(HauptForm->file1->directory(), s.listed) << s.select;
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
    ASSERT_EQ(tree.GetDirectory(), "?");
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(70, tree.viewport()->height() - 5));
    EXPECT_TRUE(messages.messages().empty());
    // A click on an expand button opens the node and selects nothing.
    TTreeNode* root = tree.FindRoot("C:\\");
    const QRect r = tree.visualRect(tree.Items()->indexOf(root));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(r.left() - tree.indentation() / 2, r.center().y()));
    EXPECT_TRUE(tree.IsExpanded(root));
    EXPECT_EQ(tree.GetDirectory(), "?");
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(HauptForm->file1->directory(), "C:\\Start");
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
    EXPECT_EQ(HauptForm->file1->directory(), "C:\\Start");
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), start);
}

TEST_F(TreeClickTest, KeyboardSelectionIsRememberedButMovesNothing)
{
    Tdirtree& tree = *HauptForm->dir;
    tree.SetDirectory("C:\\");
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_NE(tree.GetDirectory(), "C:\\");
    EXPECT_EQ(tree.DriveDir(tree.GetDriveLetter()), tree.GetDirectory());
    EXPECT_EQ(HauptForm->file1->directory(), "C:\\Start");
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), start);
}
