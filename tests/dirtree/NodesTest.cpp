/*
 * Checks a Tdirtree at the level of single nodes: what a fresh control holds, what path, caption
 * and icons a node is given, what a handler sees during deletions, and what an in-place edit may
 * change. Where drives matter, FixtureVolumes serves host directories as drives and has to be
 * installed before the tree is constructed, because the constructor takes the current directory
 * from it. Most nodes are added by hand; only the editing test gets them by showing a tree and
 * expanding a root.
 */
#include "FixtureVolumes.h"
#include "TreeTestSupport.h"
#include "platform/FileSystem.h"
#include "shell/ShellIconList.h"

#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace dirtree;

using platform::DriveType;
using shell::ShellIcon;
using testing_support::FixtureVolumes;
using namespace tree_testing;

// Only the slot of the drive that holds the current directory gets a path; the other 25 letters
// keep their bare root. "Arbeit/fotos ä" below D: becomes D:\ARBEIT\FOTOS ä\, as the two bytes of
// the ä lie outside a..z and pass through unchanged.
TEST(NodesTest, ConstructionSeedsTheDriveMemoryFromTheCurrentDirectoryAndReadsNothing)
{
    struct Case {
        char drive;
        const char* startBelowRoot;  // host directory below the drive's root
        const char* memory;          // expected slot of that drive
    };
    const Case cases[] = {
        {'C', "work", "C:\\WORK\\"},
        {'D', "Arbeit/fotos \xc3\xa4", "D:\\ARBEIT\\FOTOS \xc3\xa4\\"},  // only a..z are upper-cased
        {'D', "", "D:\\"},
    };
    for (const Case& k : cases) {
        FixtureVolumes volumes;
        volumes.addDrive('C');
        const std::string d = volumes.addDrive('D');
        const std::string root = k.drive == 'C' ? volumes.base() + "/drive_C" : d;
        // With nothing below the root, the drive's own host directory is the start, and the slot
        // must come out as plain D:\.
        const std::string start = *k.startBelowRoot ? FixtureVolumes::makeDir(root, k.startBelowRoot) : root;
        volumes.install(start);
        // The log has to exist before the tree, or reads made by the constructor would go unseen.
        ReadLog log;

        Tdirtree tree;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string expected = letter == k.drive ? k.memory : std::string(1, letter) + ":\\";
            EXPECT_EQ(tree.DriveDir(letter), expected) << letter << " " << k.memory;
        }
        EXPECT_EQ(tree.Items()->Count(), 0);
        EXPECT_TRUE(log.reads.empty());
        EXPECT_FALSE(tree.RootsBuilt());
    }
}

TEST(NodesTest, DefaultsAndTheSharedIconList)
{
    Tdirtree tree;
    EXPECT_TRUE(tree.ReadOnStart());
    EXPECT_FALSE(tree.FastLoad());
    EXPECT_EQ(tree.DirType(), dirTypeOf({dtNormal, dtAll}));
    EXPECT_TRUE(tree.AllowNetwork());
    EXPECT_TRUE(tree.GoBelowRecycleBin());
    EXPECT_FALSE(tree.Readonly());
    EXPECT_FALSE(tree.HideSelection());
    EXPECT_EQ(tree.GetDirectory(), "?");
    EXPECT_EQ(tree.LastIcon(), 0);
    EXPECT_EQ(tree.LastOpenIcon(), 0);
    EXPECT_FALSE(tree.OnAddDir);
    EXPECT_FALSE(tree.OnDeleteItem);
    EXPECT_TRUE(tree.ShellIcons().ShareImages);
    EXPECT_EQ(tree.ShellIcons().Count(), shell::ShellIconList::system()->count());
    {
        Tdirtree other;
        // Two controls alive at once must hand out the same icon. Equal cache keys show that the
        // image data is shared, since a QIcon built anew would get a key of its own.
        EXPECT_EQ(other.ShellIcons().icon(0).cacheKey(), tree.ShellIcons().icon(0).cacheKey());
    }
    // Destroying a control leaves the shared list alone.
    EXPECT_FALSE(tree.ShellIcons().icon(0).isNull());
}

TEST(NodesTest, NodesCarryTheUpperCasePathTheShellsCaptionAndTheFolderIcons)
{
    FixtureVolumes volumes;
    const std::string c = volumes.addDrive('C');
    FixtureVolumes::makeDir(c, "Windows");
    volumes.addDrive('E', DriveType::Removable);
    volumes.install(c);
    Tdirtree tree;

    TTreeNode* root = tree.AddRootNode("C:");
    TTreeNode* stick = tree.AddRootNode("E:\\");
    TTreeNode* windows = tree.AddDirNode(root, "c:\\windows");
    // The same directory as above, spelled differently. AddDirNode does not look for an existing
    // sibling, so this makes a second node with an equal path.
    TTreeNode* second = tree.AddDirNode(root, "C:\\Windows\\");
    // Without a parent nothing is added, not even at the top level, as the list of top captions
    // further down confirms.
    EXPECT_EQ(tree.AddDirNode(nullptr, "C:\\Windows\\"), nullptr);

    struct Expect {
        TTreeNode* node;
        const char* path;
        const char* caption;
        ShellIcon icon, selectedIcon;
    };
    const Expect expected[] = {
        {root, "C:\\", "drive_C (C:)", ShellIcon::HardDisk, ShellIcon::HardDisk},
        {stick, "E:\\", "drive_E (E:)", ShellIcon::Removable, ShellIcon::Removable},
        {windows, "C:\\WINDOWS\\", "Windows", ShellIcon::Folder, ShellIcon::OpenFolder},
        {second, "C:\\WINDOWS\\", "Windows", ShellIcon::Folder, ShellIcon::OpenFolder},
    };
    for (const Expect& e : expected) {
        ASSERT_NE(e.node->Data(), nullptr) << e.path;
        EXPECT_EQ(e.node->Data()->Path, e.path);
        EXPECT_FALSE(e.node->Data()->Loaded) << e.path;
        EXPECT_EQ(text(e.node), e.caption);
        EXPECT_EQ(e.node->ImageIndex, static_cast<int>(e.icon)) << e.path;
        EXPECT_EQ(e.node->SelectedIndex, static_cast<int>(e.selectedIcon)) << e.path;
        // What the view is given: the shared list's icons, no copies.
        const QModelIndex index = tree.Items()->indexOf(e.node);
        EXPECT_EQ(qvariant_cast<QIcon>(index.data(Qt::DecorationRole)).cacheKey(),
                  tree.ShellIcons().icon(e.node->ImageIndex).cacheKey());
        EXPECT_EQ(qvariant_cast<QIcon>(index.data(TTreeNodes::SelectedIconRole)).cacheKey(),
                  tree.ShellIcons().icon(e.node->SelectedIndex).cacheKey());
    }
    EXPECT_EQ(captions(tree, nullptr), (std::vector<std::string>{"drive_C (C:)", "drive_E (E:)"}));
    EXPECT_EQ(captions(tree, root), (std::vector<std::string>{"Windows", "Windows"}));
    // Only pairs asked for paths longer than a root are remembered.
    EXPECT_EQ(tree.LastIcon(), 0);
    EXPECT_EQ(tree.LastOpenIcon(), 0);
}

// A deletion reports children before their parent, each with its data already released but its
// caption still readable, so a handler can no longer ask for the path. Clearing the tree reports "
// ", "A", "B" and last the root.
TEST(NodesTest, EveryDeletionReleasesTheDataBeforeOnDeleteItemRuns)
{
    FixtureVolumes volumes;
    volumes.install(volumes.addDrive('C'));

    // C:\ with A (holding a placeholder) and B.
    struct Built {
        TTreeNode *root, *a, *b;
    };
    const auto build = [](Tdirtree& tree) {
        Built n;
        n.root = tree.AddRootNode("C:\\");
        n.a = tree.AddDirNode(n.root, "C:\\A\\");
        tree.Items()->AddChild(n.a, QStringLiteral(" "));
        n.b = tree.AddDirNode(n.root, "C:\\B\\");
        return n;
    };
    struct Case {
        const char* how;
        // Takes the owning pointer by reference so that one case can destroy the whole tree.
        std::function<void(std::unique_ptr<Tdirtree>&, const Built&)> remove;
        std::vector<std::string> deleted;  // in the order the handler hears them
        int left;
    };
    // Each case starts from 4 nodes. Loading A drops its placeholder and adds nothing, as no
    // directory A was made on the drive, so 3 stay.
    const Case cases[] = {
        {"one node", [](auto& t, const Built& n) { t->Items()->Delete(n.a); }, {" ", "A"}, 2},
        {"a placeholder", [](auto& t, const Built& n) { t->Items()->Delete(n.a->getFirstChild()); }, {" "}, 3},
        {"children", [](auto& t, const Built& n) { t->Items()->DeleteChildren(n.root); }, {" ", "A", "B"}, 1},
        {"clear", [](auto& t, const Built&) { t->Items()->Clear(); }, {" ", "A", "B", "drive_C (C:)"}, 0},
        {"loading", [](auto& t, const Built& n) { t->LoadChildren(n.a); }, {" "}, 3},
        {"destruction", [](auto& t, const Built&) { t.reset(); }, {" ", "A", "B", "drive_C (C:)"}, 0},
    };
    for (const Case& k : cases) {
        std::vector<std::string> heard;  // outlives the tree, whose destruction is heard too
        auto tree = std::make_unique<Tdirtree>();
        const Built nodes = build(*tree);
        tree->OnDeleteItem = [&](QObject* sender, TTreeNode* node) {
            EXPECT_EQ(node->Data(), nullptr) << k.how << ": data of " << text(node) << " still there";
            EXPECT_NE(sender, nullptr);
            heard.push_back(text(node));
        };
        k.remove(tree, nodes);
        EXPECT_EQ(heard, k.deleted) << k.how;
        EXPECT_EQ(tree ? tree->Items()->Count() : 0, k.left) << k.how;
        // Nodes left over are deleted when the tree goes out of scope; with the handler detached,
        // that is no longer recorded or checked.
        if (tree)
            tree->OnDeleteItem = nullptr;
    }
}

// An exception from the handler is held back until the deletion has finished: the first of three
// calls throws, the other two siblings are still reported and removed, and only then does
// DeleteChildren throw.
TEST(NodesTest, AFailingOnDeleteItemStillLeavesTheDeletionComplete)
{
    FixtureVolumes volumes;
    volumes.install(volumes.addDrive('C'));
    Tdirtree tree;
    TTreeNode* root = tree.AddRootNode("C:\\");
    for (const char* n : {"C:\\A\\", "C:\\B\\", "C:\\C\\"})
        tree.AddDirNode(root, n);
    int calls = 0;
    tree.OnDeleteItem = [&](QObject*, TTreeNode*) {
        if (++calls == 1)
            throw std::runtime_error("Handler");
    };
    EXPECT_THROW(tree.Items()->DeleteChildren(root), std::runtime_error);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(root->Count(), 0);
    EXPECT_EQ(tree.Items()->Count(), 1);
    EXPECT_EQ(tree.Items()->rowCount(tree.Items()->indexOf(root)), 0);
}

TEST(NodesTest, EditingACaptionInPlaceChangesTheCaptionOnly)
{
    struct Case {
        const char* name;
        std::function<void(Tdirtree&)> setUp;
        bool editorOpens;
        const char* caption;
    };
    // Whenever an editor opens, it is given "Neu". An OnEdited handler has the last word on the
    // text, so "Anders" ends up as the caption; where no editor opens, "Briefe" stays.
    const Case cases[] = {
        {"plain", [](Tdirtree&) {}, true, "Neu"},
        {"OnEdited changes the text", [](Tdirtree& t) { t.OnEdited = [](QObject*, TTreeNode*, QString& s) { s = "Anders"; }; },
         true, "Anders"},
        {"OnEditing refuses",
         [](Tdirtree& t) { t.OnEditing = [](QObject*, TTreeNode*, bool& allow) { allow = false; }; }, false, "Briefe"},
        {"Readonly", [](Tdirtree& t) { t.setReadonly(true); }, false, "Briefe"},
    };
    for (const Case& k : cases) {
        FixtureVolumes volumes;
        const std::string c = volumes.addDrive('C');
        FixtureVolumes::makeDir(c, "Briefe");
        volumes.install(c);
        auto tree = shownTree();
        TTreeNode* root = tree->Items()->GetFirstNode();
        ASSERT_TRUE(tree->Expand(root));
        TTreeNode* briefe = childByCaption(*tree, root, "Briefe");
        ASSERT_NE(briefe, nullptr);
        k.setUp(*tree);
        const QModelIndex index = tree->Items()->indexOf(briefe);
        tree->setCurrentIndex(index);
        // Selecting is remembered; editing the caption must not change the memory.
        const std::array<std::string, 3> memoryBefore = {tree->DriveDir('A'), tree->DriveDir('C'), tree->DriveDir('Z')};
        tree->setFocus();
        QTest::keyClick(tree.get(), Qt::Key_F2);
        auto* editor = tree->findChild<QLineEdit*>();
        EXPECT_EQ(editor != nullptr, k.editorOpens) << k.name;
        if (editor) {
            editor->setText(QStringLiteral("Neu"));
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();  // the editor commits through a queued call
        }
        EXPECT_EQ(text(briefe), k.caption) << k.name;
        // The node must still lead to the directory it was made for: nothing on disk is renamed,
        // so a path changed with the caption would point nowhere.
        EXPECT_EQ(briefe->Data()->Path, "C:\\BRIEFE\\") << k.name;
        EXPECT_TRUE(std::filesystem::is_directory(c + "/Briefe")) << k.name;
        EXPECT_FALSE(std::filesystem::exists(c + "/Neu")) << k.name;
        EXPECT_EQ((std::array<std::string, 3>{tree->DriveDir('A'), tree->DriveDir('C'), tree->DriveDir('Z')}),
                  memoryBefore)
            << k.name;
    }
}
