#include "FixtureVolumes.h"
#include "TreeTestSupport.h"
#include "platform/FileSystem.h"

#include <QTest>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dirtree;

using platform::DriveType;
using testing_support::FixtureVolumes;
using namespace tree_testing;
namespace attr = platform::attr;

namespace {

constexpr tDirType kAllSix = dirTypeOf({dtReadonly, dtHidden, dtSystem, dtArchive, dtNormal, dtAll});

}  // namespace

// Drive C of a fixture, with the tree's roots built on first show.
class ExpansionTest : public ::testing::Test {
protected:
    // Only creates the drive; tests fill it through the host path in c, mostly before start()
    // installs it.
    void SetUp() override { c = volumes.addDrive('C'); }

    // Installs the drive and shows a tree whose root C:\ is built; settings apply before the build.
    TTreeNode* start(const std::function<void(Tdirtree&)>& setUp = {})
    {
        // A second call replaces the tree, so node pointers from an earlier start() must not be
        // used afterwards. The tests that loop fetch the root again each time.
        volumes.install(c);
        tree = shownTree(false);
        // Settings have to come first because building the roots already probes them: with a
        // DirType that lets nothing through, the root has no button even before it is expanded.
        if (setUp)
            setUp(*tree);
        tree->BuildRoots();
        return tree->Items()->GetFirstNode();
    }
    // Expands the node of a path, opening the nodes above it on the way.
    TTreeNode* open(const std::string& path)
    {
        TTreeNode* node = tree->Items()->GetFirstNode();
        // The search starts at 3 to skip "C:\". For "C:\DATEN\RECYCLED\" it stops at index 8 and
        // takes "C:\DATEN\", then at 17 and takes the whole path. A path therefore needs its
        // closing backslash, or the last name is ignored and the parent is returned.
        for (std::size_t cut = path.find('\\', 3); cut != std::string::npos; cut = path.find('\\', cut + 1)) {
            tree->Expand(node);
            node = childByPath(*tree, node, path.substr(0, cut + 1));
            if (!node)
                return nullptr;
        }
        // The result is not checked, so an empty directory still gives its node. Null means that
        // some step of the path was not listed.
        tree->Expand(node);
        return node;
    }

    // Members are destroyed in reverse order, so the tree goes before the volumes it reads from.
    FixtureVolumes volumes;
    std::string c;
    std::unique_ptr<Tdirtree> tree;
};

TEST_F(ExpansionTest, ExpandingReadsSortsAndProbesTheChildren)
{
    const std::string daten = FixtureVolumes::makeDir(c, "Daten");
    FixtureVolumes::makeDir(daten, "beta");
    FixtureVolumes::makeDir(daten, "Alpha/innen");
    FixtureVolumes::makeDir(daten, "GAMMA");
    FixtureVolumes::makeFile(daten, "GAMMA/nur_datei.txt");
    FixtureVolumes::makeFile(daten, "Aardvark.txt");
    FixtureVolumes::makeDir(daten, "leer");
#ifndef _WIN32
    // A link to a directory is listed as one; a dangling link is not.
    ::symlink((daten + "/Alpha").c_str(), (daten + "/verweis").c_str());
    ::symlink((daten + "/fehlt").c_str(), (daten + "/kaputt").c_str());
    const std::vector<std::string> linked{"verweis"};
#else
    const std::vector<std::string> linked;
#endif

    for (const char* locale : {"C", "de_DE"}) {
        TTreeNode* root = start([&](Tdirtree& t) { t.setCollator(texts::NameCollator(QLocale(QString::fromLatin1(locale)))); });
        ASSERT_TRUE(tree->Expand(root));
        TTreeNode* node = childByPath(*tree, root, "C:\\DATEN\\");
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(mark(node), " ");
        ASSERT_TRUE(tree->Expand(node));
        EXPECT_TRUE(node->Data()->Loaded);
        EXPECT_TRUE(tree->IsExpanded(node));
        std::vector<std::string> expected{"Alpha", "beta", "GAMMA", "leer"};
        expected.insert(expected.end(), linked.begin(), linked.end());
        EXPECT_EQ(captions(*tree, node), expected) << locale;
        struct Child {
            const char* path;
            const char* mark;
        };
        for (const Child& k : {Child{"C:\\DATEN\\ALPHA\\", " "}, Child{"C:\\DATEN\\BETA\\", ""},
                               Child{"C:\\DATEN\\GAMMA\\", ""}, Child{"C:\\DATEN\\LEER\\", ""},
                               Child{"C:\\DATEN\\VERWEIS\\", " "}}) {
            if (linked.empty() && std::string(k.path) == "C:\\DATEN\\VERWEIS\\")
                continue;
            TTreeNode* child = childByPath(*tree, node, k.path);
            ASSERT_NE(child, nullptr) << k.path;
            EXPECT_EQ(mark(child), k.mark) << k.path;
            EXPECT_FALSE(child->Data()->Loaded) << k.path;
        }
        // A directory holding only "." and "..": read, no children, and no expand button left.
        TTreeNode* leer = childByPath(*tree, node, "C:\\DATEN\\LEER\\");
        EXPECT_FALSE(tree->Expand(leer));
        EXPECT_TRUE(leer->Data()->Loaded);
        EXPECT_FALSE(leer->HasChildren());
        EXPECT_FALSE(tree->IsExpanded(leer));
    }
}

TEST_F(ExpansionTest, DirTypeDecidesWhichDirectoriesAreListedAndProbed)
{
    FixtureVolumes::makeDir(c, ".versteckt");
    FixtureVolumes::makeDir(c, "sichtbar");
    FixtureVolumes::makeDir(c, "nurlesen");
    ::chmod((c + "/nurlesen").c_str(), 0555);
    // The only child here is hidden, so the mark of "innen" shows whether the probe applies the
    // same rule as the listing.
    FixtureVolumes::makeDir(c, "innen/.nur_versteckt");

    struct Case {
        tDirType dirType;
        std::vector<std::string> listed;
        // Null where "innen" is not listed and so has no mark to check.
        const char* innenMark;  // "innen" holds only a hidden directory
    };
    // Read-only neither admits nor excludes: dtNormal lists "nurlesen", while dtReadonly alone
    // lists nothing. The leading dot is what makes a directory hidden here.
    const Case cases[] = {
        {dirTypeOf({dtNormal, dtAll}), {".versteckt", "innen", "nurlesen", "sichtbar"}, " "},
        {kAllSix, {".versteckt", "innen", "nurlesen", "sichtbar"}, " "},
        {dirTypeOf({dtAll}), {".versteckt", "innen", "nurlesen", "sichtbar"}, " "},
        {dirTypeOf({dtNormal}), {"innen", "nurlesen", "sichtbar"}, ""},
        {dirTypeOf({dtHidden, dtNormal}), {".versteckt", "innen", "nurlesen", "sichtbar"}, " "},
        {dirTypeOf({dtHidden}), {".versteckt"}, nullptr},
        {dirTypeOf({dtReadonly}), {}, nullptr},
        {0, {}, nullptr},
    };
    for (const Case& k : cases) {
        TTreeNode* root = start([&](Tdirtree& t) { t.SetDirType(k.dirType); });
        // The root is there whatever the rule; its button only when something passes.
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(mark(root), k.listed.empty() ? "" : " ") << int(k.dirType);
        // Expanding reports false when nothing passes, yet the node counts as loaded, since its
        // directory was read.
        EXPECT_EQ(tree->Expand(root), !k.listed.empty()) << int(k.dirType);
        EXPECT_TRUE(root->Data()->Loaded);
        EXPECT_EQ(captions(*tree, root), k.listed) << int(k.dirType);
        if (k.innenMark) {
            EXPECT_EQ(mark(childByCaption(*tree, root, "innen")), k.innenMark) << int(k.dirType);
        }
    }
}

TEST_F(ExpansionTest, TheAttributeRuleDecidesTopToBottom)
{
    const std::uint32_t D = attr::Directory, H = attr::Hidden, S = attr::System, A = attr::Archive, R = attr::ReadOnly;
    struct Case {
        tDirType dirType;
        std::uint32_t bits;
        bool listed;
    };
    // The cases fit this order: dtAll admits everything; otherwise each of the hidden, system and
    // archive bits that is set must be in the DirType; a directory with none of the three needs
    // dtNormal. The read-only bit plays no part. With dtHidden alone, D | H passes, D | H | A
    // fails on the archive bit, and plain D fails for want of dtNormal.
    const Case cases[] = {
        {dirTypeOf({dtHidden}), D | H, true},
        {dirTypeOf({dtHidden}), D | H | A, false},
        {dirTypeOf({dtHidden}), D, false},
        {dirTypeOf({dtHidden}), D | R, false},
        {dirTypeOf({dtHidden}), D | S, false},
        {dirTypeOf({dtSystem}), D | S, true},
        {dirTypeOf({dtArchive}), D | A, true},
        {dirTypeOf({dtHidden, dtArchive}), D | H | A, true},
        {dirTypeOf({dtNormal}), D, true},
        {dirTypeOf({dtNormal}), D | R, true},
        {dirTypeOf({dtNormal}), D | H, false},
        {dirTypeOf({dtNormal, dtHidden}), D | H | S, false},
        {dirTypeOf({dtReadonly}), D | R, false},
        {0, D, false},
        {0, D | H | S | A, false},
        {dirTypeOf({dtAll}), D | H | S | A | R, true},
        {dirTypeOf({dtAll, dtReadonly}), D, true},
    };
    // No roots are built: the rule works on the bits alone and needs no disk.
    Tdirtree t;
    for (const Case& k : cases) {
        t.SetDirType(k.dirType);
        EXPECT_EQ(t.MatchesDirType(k.bits), k.listed) << "DirType " << int(k.dirType) << " bits " << k.bits;
    }
}

TEST_F(ExpansionTest, BelowARecycledFolderNothingIsListedWhenGoBelowRecycleBinIsOff)
{
    struct Case {
        const char* path;
        bool listed;
    };
    // Only a folder named exactly RECYCLED, in any case and at any depth, closes off what lies
    // below it. The folder itself still passes, and so do lookalikes such as RECYCLER, MYRECYCLED
    // and RECYCLEDX.
    const Case cases[] = {
        {"C:\\RECYCLED\\", true},           {"C:\\RECYCLED\\S-1-5\\", false}, {"C:\\DATA\\Recycled\\OLD\\", false},
        {"C:\\recycled\\a\\b\\", false},    {"C:\\RECYCLER\\X\\", true},      {"C:\\MYRECYCLED\\X\\", true},
        {"C:\\RECYCLEDX\\A\\", true},       {"C:\\", true},
    };
    Tdirtree t;
    std::vector<std::string> asked;
    // Records the question and leaves the answer untouched, so the result comes from the recycle
    // rule alone.
    t.OnAddDir = [&](std::string path, bool&) { asked.push_back(path); };
    for (bool goBelow : {false, true}) {
        t.SetGoBelowRecycleBin(goBelow);
        for (const Case& k : cases) {
            asked.clear();
            // With the setting on every path passes; with it off the table decides.
            const bool listed = goBelow || k.listed;
            EXPECT_EQ(t.CanAddDir(k.path), listed) << k.path << " " << goBelow;
            // The owner is not asked about what the rule already hid.
            EXPECT_EQ(asked.size(), listed ? 1u : 0u) << k.path;
        }
    }

    // On disk: the folder itself shows, without an expand button, and opens empty.
    FixtureVolumes::makeDir(c, "RECYCLED/S-1-5/alt");
    // A second recycled folder one level down shows that the rule is not tied to the drive's root.
    FixtureVolumes::makeDir(c, "Daten/Recycled/ALT");
    start([](Tdirtree& tr) { tr.SetGoBelowRecycleBin(false); });
    // A non-null result proves that the folder is listed, so the zero count below cannot come from
    // a missing node.
    TTreeNode* recycled = open("C:\\RECYCLED\\");
    ASSERT_NE(recycled, nullptr);
    EXPECT_TRUE(recycled->Data()->Loaded);
    EXPECT_EQ(recycled->Count(), 0);
    TTreeNode* inData = open("C:\\DATEN\\RECYCLED\\");
    ASSERT_NE(inData, nullptr);
    EXPECT_EQ(inData->Count(), 0);
}

TEST_F(ExpansionTest, TheOwnerIsAskedWithTheParentInUpperCaseAndTheNameAsOnDisk)
{
    FixtureVolumes::makeDir(c, "Windows/Fonts/TrueType");
    FixtureVolumes::makeDir(c, "Windows/System");
    FixtureVolumes::makeDir(c, "Windows/.cache");
    FixtureVolumes::makeDir(c, "Windows/Leer/nur_fonts/Fonts");
    std::vector<std::string> asked;
    start([&](Tdirtree& t) {
        t.SetDirType(dirTypeOf({dtNormal}));
        t.OnAddDir = [&](std::string path, bool& add) {
            asked.push_back(path);
            // The comparison is case-sensitive over the last 7 characters, "\Fonts\". It matches
            // because the last name arrives as spelled on disk; in upper case the veto would miss.
            if (path.size() >= 7 && path.compare(path.size() - 7, 7, "\\Fonts\\") == 0)
                add = false;
        };
    });
    TTreeNode* windows = open("C:\\WINDOWS\\");
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(captions(*tree, windows), (std::vector<std::string>{"Leer", "System"}));
    // The owner hears of .cache although dtNormal then keeps it out of the listing, so the
    // attribute rule does not spare the question. The path below LEER comes from the probe, as
    // Leer itself has not been opened yet.
    for (const char* path : {"C:\\WINDOWS\\Fonts\\", "C:\\WINDOWS\\System\\", "C:\\WINDOWS\\.cache\\",
                             "C:\\WINDOWS\\LEER\\nur_fonts\\"})
        EXPECT_NE(std::find(asked.begin(), asked.end(), path), asked.end()) << path;
    // A probe only finds vetoed directories: no expand button.
    TTreeNode* leer = open("C:\\WINDOWS\\LEER\\");
    ASSERT_NE(leer, nullptr);
    EXPECT_EQ(mark(childByCaption(*tree, leer, "nur_fonts")), "");
}

TEST_F(ExpansionTest, ARefusedExpansionStillReadsTheNodeAndProbesItsChildren)
{
    FixtureVolumes::makeDir(c, "Daten/Fotos/2024");
    FixtureVolumes::makeDir(c, "Daten/Briefe");
    std::vector<std::string> events;
    // The root is expanded before the handlers are set, so the events below come from Daten alone.
    TTreeNode* root = start();
    ASSERT_TRUE(tree->Expand(root));
    TTreeNode* daten = childByPath(*tree, root, "C:\\DATEN\\");
    tree->OnAddDir = [&](std::string path, bool&) {
        // An override cursor is expected only while directories are read; it must be gone again
        // before OnExpanding runs and after Expand returns.
        const QCursor* cursor = QApplication::overrideCursor();
        events.push_back((cursor && cursor->shape() == Qt::WaitCursor ? "hourglass " : "no hourglass ") + path);
    };
    tree->OnExpanding = [&](QObject* sender, TTreeNode* node, bool& allow) {
        EXPECT_EQ(sender, tree.get());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Records the node's state at the moment of asking. "loaded 2" means that Briefe and Fotos
        // were already in place when the owner could still refuse.
        events.push_back(std::string("expanding ") + (node->Data()->Loaded ? "loaded " : "unread ") +
                         std::to_string(node->Count()));
        allow = false;
    };
    EXPECT_FALSE(tree->Expand(daten));
    EXPECT_FALSE(tree->IsExpanded(daten));
    EXPECT_TRUE(daten->Data()->Loaded);
    EXPECT_EQ(captions(*tree, daten), (std::vector<std::string>{"Briefe", "Fotos"}));
    EXPECT_EQ(mark(childByCaption(*tree, daten, "Fotos")), " ");
    EXPECT_EQ(mark(childByCaption(*tree, daten, "Briefe")), "");
    // As the last event, the question to the owner comes after all reading and probing, which is
    // why a refusal cannot undo them.
    EXPECT_EQ(events.back(), "expanding loaded 2");
    // Searching backwards from position 0 makes this a test for the beginning of the string.
    EXPECT_EQ(events.front().rfind("hourglass C:\\DATEN\\", 0), 0u) << events.front();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExpansionTest, RepeatedExpansionsReadNothingNewAndNeverGiveTwoPlaceholders)
{
    FixtureVolumes::makeDir(c, "Daten/Fotos/2024");
    FixtureVolumes::makeDir(c, "Daten/Briefe");
    TTreeNode* root = start();
    TTreeNode* daten = open("C:\\DATEN\\");
    ASSERT_NE(daten, nullptr);
    FixtureVolumes::makeDir(c, "Daten/Neu");           // appears only after a rebuild
    FixtureVolumes::makeDir(c, "Daten/Briefe/Anna");   // Briefe was unread: its button comes
    for (int round = 0; round < 3; ++round) {
        // A fresh log each round, so that only the reads of this round's collapse and expansion
        // count.
        ReadLog log;
        ASSERT_TRUE(tree->Collapse(daten));
        ASSERT_TRUE(tree->Expand(daten));
        // A loaded node is not read again, which is why "Neu" stays out of the captions.
        EXPECT_FALSE(log.read(c + "/Daten")) << round;
        // In round 0 the new probe finds Anna and gives Briefe its button; from round 1 on that
        // button spares it further reads, like Fotos.
        EXPECT_EQ(log.read(c + "/Daten/Briefe"), round == 0) << round;  // childless and unread: probed again
        EXPECT_FALSE(log.read(c + "/Daten/Fotos")) << round;             // already marked
        EXPECT_EQ(captions(*tree, daten), (std::vector<std::string>{"Briefe", "Fotos"}));
        for (TTreeNode* child = daten->getFirstChild(); child; child = child->getNextSibling())
            EXPECT_EQ(mark(child), " ") << text(child);
        ASSERT_TRUE(tree->Collapse(root));
        ASSERT_TRUE(tree->Expand(root));
        // Reopening the root must leave Daten its two real children and add no placeholder beside
        // them.
        EXPECT_EQ(mark(childByCaption(*tree, root, "Daten")), "<2 children>");
    }
}

TEST_F(ExpansionTest, EveryCaseTwinIsListedAndStandsForItsOwnDirectory)
{
    for (const char* n : {"foto", "Foto", "FOTO", "Daten", "daten", "Eltern/Kind/Enkel", "Eltern/kind/enkel2"})
        FixtureVolumes::makeDir(c, n);
    TTreeNode* root = start();
    ASSERT_TRUE(tree->Expand(root));
    EXPECT_EQ(captions(*tree, root), (std::vector<std::string>{"Daten", "daten", "Eltern", "FOTO", "Foto", "foto"}));
    for (TTreeNode* child = root->getFirstChild(); child; child = child->getNextSibling()) {
        platform::HostPath host;
        ASSERT_EQ(platform::FileSystem::instance().resolveDirectoryExactly(platform::PathForm(child->Data()->Spelling.bytes()), host), 0);
        EXPECT_EQ(host.bytes(), c + "/" + text(child));
    }
    // Below each twin its own children, probed and read through its own spelling.
    TTreeNode* eltern = childByCaption(*tree, root, "Eltern");
    ASSERT_TRUE(tree->Expand(eltern));
    for (const auto& [twin, grandchild] : {std::pair{"Kind", "Enkel"}, std::pair{"kind", "enkel2"}}) {
        TTreeNode* node = childByCaption(*tree, eltern, twin);
        EXPECT_EQ(mark(node), " ") << twin;
        ASSERT_TRUE(tree->Expand(node)) << twin;
        EXPECT_EQ(captions(*tree, node), std::vector<std::string>{grandchild}) << twin;
    }

    // An owner's veto that tells twins apart leaves the other one listed.
    for (bool veto : {true, false}) {
        root = start([veto](Tdirtree& t) {
            t.OnAddDir = [veto](std::string path, bool& add) { add = !veto || path.find("\\Kind\\") == std::string::npos; };
        });
        ASSERT_TRUE(tree->Expand(root));
        eltern = childByCaption(*tree, root, "Eltern");
        EXPECT_EQ(mark(eltern), " ");
        tree->Expand(eltern);
        const std::vector<std::string> listed = veto ? std::vector<std::string>{"kind"}
                                                     : std::vector<std::string>{"Kind", "kind"};
        EXPECT_EQ(captions(*tree, eltern), listed);
    }
}

TEST_F(ExpansionTest, EveryGestureExpandsThroughTheExpansionStep)
{
    FixtureVolumes::makeDir(c, "Daten/Fotos");
    struct Case {
        const char* gesture;
        std::function<void(Tdirtree&, TTreeNode*)> act;
    };
    // The button lies in the indentation left of the item: with a left edge at 40 and an
    // indentation of 20 the click lands at x = 30.
    const auto buttonOf = [](Tdirtree& t, TTreeNode* node) {
        const QRect r = t.visualRect(t.Items()->indexOf(node));
        return QPoint(r.left() - t.indentation() / 2, r.center().y());
    };
    // Keys act on the current node, so it has to be selected before the key is sent.
    const auto select = [](Tdirtree& t, TTreeNode* node) {
        t.setFocus();
        t.setCurrentIndex(t.Items()->indexOf(node));
    };
    const Case cases[] = {
        {"click on the expand button",
         [&](Tdirtree& t, TTreeNode* n) { QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, buttonOf(t, n)); }},
        {"double click on the caption",
         [&](Tdirtree& t, TTreeNode* n) {
             const QPoint p = t.visualRect(t.Items()->indexOf(n)).center();
             QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, p);
         }},
        {"key Right", [&](Tdirtree& t, TTreeNode* n) { select(t, n); QTest::keyClick(&t, Qt::Key_Right); }},
        {"key Plus", [&](Tdirtree& t, TTreeNode* n) { select(t, n); QTest::keyClick(&t, Qt::Key_Plus); }},
    };
    // Each gesture gets a new tree for both answers, since a node that is already loaded or open
    // would prove nothing.
    for (bool refuse : {false, true}) {
        for (const Case& k : cases) {
            TTreeNode* root = start();
            ASSERT_TRUE(tree->Expand(root));
            TTreeNode* daten = childByCaption(*tree, root, "Daten");
            int asked = 0;
            // Set only after the root is open, so the counter sees just the gesture on Daten.
            tree->OnExpanding = [&](QObject*, TTreeNode* node, bool& allow) {
                EXPECT_EQ(node, daten);
                ++asked;
                allow = !refuse;
            };
            k.act(*tree, daten);
            // Exactly one question for each gesture: none would mean that the step was bypassed,
            // two that the node was expanded twice.
            EXPECT_EQ(asked, 1) << k.gesture;
            EXPECT_TRUE(daten->Data()->Loaded) << k.gesture;
            EXPECT_EQ(mark(childByCaption(*tree, daten, "Fotos")), "") << k.gesture;
            EXPECT_EQ(tree->IsExpanded(daten), !refuse) << k.gesture << " refused " << refuse;
        }
    }

    // Qt's own expanding is off: scrolling to a node in a closed branch opens nothing.
    TTreeNode* root = start();
    ASSERT_TRUE(tree->Expand(root));
    TTreeNode* daten = childByCaption(*tree, root, "Daten");
    // Reads the node without opening it, which gives scrollTo a child inside a closed branch.
    tree->LoadChildren(daten);
    tree->scrollTo(tree->Items()->indexOf(daten->getFirstChild()));
    EXPECT_FALSE(tree->IsExpanded(daten));
    // A key collapses through the control too, moving a selection inside to the node itself.
    tree->MakeVisible(daten->getFirstChild());
    ASSERT_TRUE(tree->IsExpanded(daten));
    tree->setFocus();
    tree->setCurrentIndex(tree->Items()->indexOf(daten->getFirstChild()));
    bool collapsing = false;
    tree->OnCollapsing = [&](QObject*, TTreeNode*, bool&) { collapsing = true; };
    tree->Collapse(daten);
    EXPECT_TRUE(collapsing);
    EXPECT_FALSE(tree->IsExpanded(daten));
    EXPECT_EQ(tree->Selected(), daten);
    // The first Left finds Daten closed and selects its parent; Minus then closes the root, which
    // is still open.
    QTest::keyClick(tree.get(), Qt::Key_Left);  // collapsed already: moves up to the root
    EXPECT_EQ(tree->Selected(), root);
    QTest::keyClick(tree.get(), Qt::Key_Minus);
    EXPECT_FALSE(tree->IsExpanded(root));
}

TEST_F(ExpansionTest, AClickAnywhereIsToldToTheOwner)
{
    FixtureVolumes::makeDir(c, "Daten/Fotos");
    TTreeNode* root = start();
    int clicks = 0;
    QObject::connect(tree.get(), &Tdirtree::treeClicked, [&] { ++clicks; });
    const QRect r = tree->visualRect(tree->Items()->indexOf(root));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());                                   // caption
    // This click also opens the root, which the last check relies on. The two rows then showing
    // leave the bottom of the view empty for the next click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r.left() - 5, r.center().y()));        // button
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(10, tree->viewport()->height() - 5));  // empty
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, r.center());
    // The three left clicks count, wherever they land; the right click does not.
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(tree->IsExpanded(root));
}
