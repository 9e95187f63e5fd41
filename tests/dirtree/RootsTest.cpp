#include "FixtureVolumes.h"
#include "TreeTestSupport.h"
#include "platform/FileSystem.h"

#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using namespace dirtree;

using platform::DriveType;
using testing_support::FixtureVolumes;
using namespace tree_testing;

namespace {

// One drive of every kind the roots tell apart.
//   C fixed with a subdirectory, D fixed holding only a file, E removable with a subdirectory,
//   F optical without medium, G network with a subdirectory, H RAM disk with a subdirectory.
struct Machine {
    FixtureVolumes volumes;
    std::map<char, std::string> roots;
    Machine()
    {
        const auto add = [&](char letter, DriveType type, bool medium = true) {
            roots[letter] = volumes.addDrive(letter, type, medium);
            return roots[letter];
        };
        FixtureVolumes::makeDir(add('C', DriveType::Fixed), "Windows");
        FixtureVolumes::makeFile(add('D', DriveType::Fixed), "nur_datei.txt");
        FixtureVolumes::makeDir(add('E', DriveType::Removable), "Bilder");
        add('F', DriveType::CdRom, false);
        FixtureVolumes::makeDir(add('G', DriveType::Remote), "Freigabe");
        FixtureVolumes::makeDir(add('H', DriveType::RamDisk), "Temp");
        volumes.install(roots['C']);
    }
};

}  // namespace

TEST(RootsTest, RootsFollowTheDriveTypesAndSettings)
{
    struct Case {
        const char* name;
        std::function<void(Tdirtree&)> setUp;
        // Root caption -> its mark: " " probed with a subdirectory, "u**" not read, "" nothing.
        std::vector<std::pair<std::string, std::string>> roots;
        std::string read;  // letters of the drives whose root was read
    };
    const Case cases[] = {
        {"defaults",
         [](Tdirtree&) {},
         {{"drive_C (C:)", " "},
          {"drive_D (D:)", ""},
          {"drive_E (E:)", "u**"},
          {"drive_F (F:)", "u**"},
          {"drive_G (G:)", "u**"},
          {"drive_H (H:)", " "}},
         "CDH"},
        {"AllowNetwork off",
         [](Tdirtree& t) { t.SetAllowNetwork(false); },
         {{"drive_C (C:)", " "},
          {"drive_D (D:)", ""},
          {"drive_E (E:)", "u**"},
          {"drive_F (F:)", "u**"},
          {"drive_H (H:)", " "}},
         "CDH"},
        {"FastLoad",
         [](Tdirtree& t) { t.setFastLoad(true); },
         {{"drive_C (C:)", "u**"},
          {"drive_D (D:)", "u**"},
          {"drive_E (E:)", "u**"},
          {"drive_F (F:)", "u**"},
          {"drive_G (G:)", "u**"},
          {"drive_H (H:)", "u**"}},
         ""},
        {"veto of D:\\",
         [](Tdirtree& t) { t.OnAddDir = [](const std::string& path, bool& add) { add = path != "D:\\"; }; },
         {{"drive_C (C:)", " "},
          {"drive_E (E:)", "u**"},
          {"drive_F (F:)", "u**"},
          {"drive_G (G:)", "u**"},
          {"drive_H (H:)", " "}},
         "CH"},
        {"DirType empty",
         [](Tdirtree& t) { t.SetDirType(0); },
         {{"drive_C (C:)", ""},
          {"drive_D (D:)", ""},
          {"drive_E (E:)", "u**"},
          {"drive_F (F:)", "u**"},
          {"drive_G (G:)", "u**"},
          {"drive_H (H:)", ""}},
         "CDH"},
    };
    for (const Case& k : cases) {
        Machine m;
        auto tree = shownTree(false);
        k.setUp(*tree);
        ReadLog log;
        tree->BuildRoots();

        std::vector<std::pair<std::string, std::string>> roots;
        for (const TTreeNode* r = tree->Items()->GetFirstNode(); r; r = r->getNextSibling()) {
            roots.emplace_back(text(r), mark(r));
            EXPECT_EQ(r->Data()->Path, std::string(1, text(r)[9]) + ":\\") << k.name;
            EXPECT_FALSE(r->Data()->Loaded) << k.name;
        }
        EXPECT_EQ(roots, k.roots) << k.name;
        std::string read;
        for (const auto& [letter, root] : m.roots)
            if (log.read(root))
                read.push_back(letter);
        EXPECT_EQ(read, k.read) << k.name;
        EXPECT_TRUE(tree->RootsBuilt()) << k.name;
    }
}

TEST(RootsTest, RootsNotReadAtTheStartAreReadWhenOpened)
{
    Machine m;
    std::filesystem::create_directory(m.roots['D'] + "/Neu");
    auto tree = shownTree();
    tree->setFastLoad(true);
    tree->BuildRoots();

    struct Case {
        char letter;
        std::vector<std::string> children;  // after opening; no expand button stays without them
    };
    const Case cases[] = {
        {'D', {"Neu"}},       // FastLoad, read now
        {'E', {"Bilder"}},    // removable
        {'F', {}},            // no medium: ends empty
        {'G', {"Freigabe"}},  // network
        {'H', {"Temp"}},
    };
    for (const Case& k : cases) {
        TTreeNode* root = childByPath(*tree, nullptr, std::string(1, k.letter) + ":\\");
        ASSERT_NE(root, nullptr) << k.letter;
        ASSERT_EQ(mark(root), "u**");
        ReadLog log;
        EXPECT_EQ(tree->Expand(root), !k.children.empty()) << k.letter;
        EXPECT_EQ(captions(*tree, root), k.children) << k.letter;
        EXPECT_TRUE(root->Data()->Loaded) << k.letter;
        EXPECT_EQ(root->HasChildren(), !k.children.empty()) << k.letter;
        EXPECT_EQ(tree->IsExpanded(root), !k.children.empty()) << k.letter;
        if (k.letter != 'F') {
            EXPECT_TRUE(log.read(m.roots[k.letter])) << k.letter;
        }
    }
}

TEST(RootsTest, ANetworkRootIsNeitherReadNorNeededForItsCaption)
{
    Machine m;
    // The server is gone: the mount point itself cannot be reached any more.
    std::filesystem::remove_all(m.roots['G']);
    ReadLog log;
    auto tree = shownTree();
    TTreeNode* g = childByPath(*tree, nullptr, "G:\\");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(text(g), "drive_G (G:)");
    EXPECT_EQ(mark(g), "u**");
    EXPECT_EQ(g->ImageIndex, static_cast<int>(shell::ShellIcon::Network));
    for (const std::string& read : log.reads)
        EXPECT_EQ(read.find(m.roots['G']), std::string::npos) << read;
}

TEST(RootsTest, RootsAreBuiltOnTheFirstShowOnlyAndWithReadOnStart)
{
    Machine m;
    for (bool readOnStart : {true, false}) {
        Tdirtree tree;
        tree.setReadOnStart(readOnStart);
        tree.BuildRoots();  // no window yet: nothing happens
        EXPECT_EQ(tree.Items()->Count(), 0);
        EXPECT_FALSE(tree.HandleAllocated());
        tree.show();
        EXPECT_EQ(tree.Items()->TopCount(), readOnStart ? 6 : 0) << readOnStart;
        EXPECT_EQ(tree.RootsBuilt(), readOnStart);
        tree.hide();
        tree.Items()->Clear();
        tree.show();  // a second show builds nothing
        EXPECT_EQ(tree.Items()->Count(), 0);
    }
    // No drive at all: an empty tree.
    FixtureVolumes empty;
    empty.install();
    auto tree = shownTree();
    EXPECT_EQ(tree->Items()->Count(), 0);
    EXPECT_TRUE(tree->RootsBuilt());
}

TEST(RootsTest, BuildingShowsTheHourglassInOneBatchAndProcessesPendingMessagesOnce)
{
    Machine m;
    auto tree = shownTree(false);
    std::vector<std::string> asked;
    tree->OnAddDir = [&](std::string path, bool&) {
        asked.push_back(path);
        const QCursor* cursor = QApplication::overrideCursor();
        EXPECT_EQ(cursor ? cursor->shape() : Qt::ArrowCursor, Qt::WaitCursor);
        EXPECT_FALSE(tree->updatesEnabled());
    };
    int pendingRan = 0;
    QTimer::singleShot(0, tree.get(), [&] {
        ++pendingRan;
        EXPECT_EQ(tree->Items()->Count(), 0);
        EXPECT_FALSE(tree->RootsBuilt());
        // A build asked for at this moment does not add a second set of roots.
        tree->BuildRoots();
    });
    tree->BuildRoots();
    EXPECT_EQ(pendingRan, 1);
    EXPECT_EQ(tree->Items()->TopCount(), 6);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(tree->updatesEnabled());
    EXPECT_TRUE(tree->RootsBuilt());
    // Each root as upper-case letter, colon, backslash, followed by what its probe asked.
    EXPECT_EQ(asked, (std::vector<std::string>{"C:\\", "C:\\Windows\\", "D:\\", "E:\\", "F:\\", "G:\\", "H:\\",
                                               "H:\\Temp\\"}));

    // A failing handler: the cursor and the batch end before the failure passes on.
    tree->OnAddDir = [](std::string path, bool&) {
        if (path == "E:\\")
            throw std::runtime_error("Handler");
    };
    EXPECT_THROW(tree->BuildRoots(), std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(tree->updatesEnabled());
    EXPECT_FALSE(tree->RootsBuilt());
}
