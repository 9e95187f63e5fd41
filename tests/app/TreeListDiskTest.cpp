// The rule of the main window: the files a stamping command acts on are those of the directory
// the tree highlights, and what the tree and the list show is what is on disk now.

#include "DateTimeValues.h"
#include "FixtureVolumes.h"
#include "ProgramFixture.h"
#include "StampTestSupport.h"
#include "WaitFor.h"
#include "WithoutAccessOverride.h"
#include "app/DiskFollower.h"
#include "app/HauptPrg.h"
#include "dirtree/Tdirtree.h"
#include "platform/HostCalls.h"
#include "platform/LastWriteTime.h"
#include "platform/SubdirectorySearch.h"
#include "ui/BitBtn.h"
#include "lists/DirectoryList.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"
#include "ui/StatusLine.h"
#include "zeit/Zeit.h"

#include <QApplication>
#include <cerrno>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace dirtree;
using testing_support::FixtureVolumes;
using testing_support::waitFor;
using testing_support::waitForTimeout;

namespace {

const QString kFailedMove = QStringLiteral("Oops, Senf im Laufwerk ?");

// One run of the program: its own drive C: with the files a case lays out, started in `start`
// ('/'-separated below the drive's root).
using Program = testing_support::ProgramFixture;

// With the base "/x" the path "/x/Fotos/a.jpg" becomes "Fotos/a.jpg", always with forward slashes,
// so that the sets compared in the tests do not depend on where the fixture lies.
std::string relativeTo(const std::string& base, const std::string& path)
{
    return std::filesystem::relative(path, base).generic_string();
}

// The regular files below a directory with their modification times in nanoseconds.
std::map<std::string, std::int64_t> modificationTimes(const std::string& base)
{
    std::map<std::string, std::int64_t> times;
    // Without this option a directory the process may not read would end the walk with an
    // exception; with it, its files are simply absent from the result.
    for (const auto& e : std::filesystem::recursive_directory_iterator(
             base, std::filesystem::directory_options::skip_permission_denied)) {
        struct stat st {};
        // lstat looks at a symbolic link itself, so links fail the regular file test along with
        // directories. A file that vanished during the walk is skipped.
        if (::lstat(e.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
            times[relativeTo(base, e.path().string())] = testing_support::nanoseconds(st.st_mtim);
    }
    return times;
}

// "Alle Dateien ändern" with a time chosen before; the files below the drive, there before the
// command, whose time it changed.
std::set<std::string> stampAll(const std::string& c)
{
    const std::map<std::string, std::int64_t> before = modificationTimes(c);
    // Every file first gets the same old time. A file counts as stamped when its time differs from
    // that value afterwards, so earlier stamps in the same test cannot leak into the result.
    for (const auto& [name, ns] : before)
        testing_support::setFileTimes(FixtureVolumes::join(c, name), testing_support::kOldAccessNs,
                                      testing_support::kOldModificationNs);
    // The chosen time only has to differ from the old one; the tests here do not check its value
    // on the files.
    ChosenDateTime = testing_support::dateTimeValue({2024, 5, 17, 14, 7, 58});
    HauptForm->BitBtn2->click();
    std::set<std::string> stamped;
    for (const auto& [name, ns] : modificationTimes(c))
        if (before.count(name) && ns != testing_support::kOldModificationNs)
            stamped.insert(name);
    return stamped;
}

// What the window shows and does: the highlighted node's directory ("?" for none), the list's
// directory and the files a stamp of all changes.
struct Shown {
    std::string highlighted;
    std::string listed;
    std::set<std::string> stamped;
};

Shown observe(const std::string& c)
{
    Shown s;
    s.highlighted = HauptForm->dir->GetSpelledDirectory();
    s.listed = HauptForm->file1->directory().bytes();
    s.stamped = stampAll(c);
    return s;
}

// Used in failure messages, for example "highlighted C:\T\foo\, listed C:\T\foo, stamped {
// T/foo/klein.txt }".
std::string describe(const Shown& s)
{
    std::string text = "highlighted " + s.highlighted + ", listed " + s.listed + ", stamped {";
    for (const std::string& n : s.stamped)
        text += " " + n;
    return text + " }";
}

// The highlight, the list and the stamp agree: a highlighted node is the listed directory, and
// the stamp changed exactly the listed files, which lie in the listed directory on disk.
void expectAgreement(const Program& p, const Shown& s, const std::string& what)
{
    if (s.highlighted != "?") {
        EXPECT_EQ(s.highlighted, s.listed + (s.listed.size() == 3 ? "" : "\\")) << what << ": " << describe(s);
    }
    std::set<std::string> listedFiles;
    const std::string host = HauptForm->file1->hostDirectory().bytes();
    for (int i = 0; i < HauptForm->file1->count(); ++i)
        listedFiles.insert(relativeTo(p.c, FixtureVolumes::join(host, HauptForm->file1->name(i))));
    EXPECT_EQ(s.stamped, listedFiles) << what << ": " << describe(s);
}

// The row must be laid out, so the node's ancestors have to be expanded before the call.
void clickNode(Tdirtree& tree, TTreeNode* node)
{
    const QRect r = tree.visualRect(tree.Items()->indexOf(node));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
}

bool listShows(const std::set<std::string>& names)
{
    // A set ignores the order of the list; tests that care about positions ask for them by index.
    std::set<std::string> shown;
    for (int i = 0; i < HauptForm->file1->count(); ++i)
        shown.insert(HauptForm->file1->name(i));
    return shown == names;
}

}  // namespace

TEST(TreeListDisk, AtStartTheVeryDirectoryOfCaseTwinsIsHighlightedListedAndStamped)
{
    // Each twin holds a file of its own, so the stamped file tells which of the directories was
    // really used. U has three spellings, which shows that the choice is not just between a first
    // and a second one.
    const auto twins = [](const std::string& c) {
        for (const char* n : {"T/Foo/GROSS.txt", "T/foo/klein.txt", "U/foto/a.txt", "U/Foto/b.txt", "U/FOTO/c.txt"})
            FixtureVolumes::makeFile(c, n);
    };
    struct Case {
        const char* start;
        const char* listed;
        std::set<std::string> stamped;
    };
    const Case cases[] = {
        {"T/foo", "C:\\T\\foo", {"T/foo/klein.txt"}},
        {"T/Foo", "C:\\T\\Foo", {"T/Foo/GROSS.txt"}},
        {"U/foto", "C:\\U\\foto", {"U/foto/a.txt"}},
        {"U/Foto", "C:\\U\\Foto", {"U/Foto/b.txt"}},
        {"U/FOTO", "C:\\U\\FOTO", {"U/FOTO/c.txt"}},
    };
    for (const Case& k : cases) {
        Program p(twins, k.start);
        // The first round looks at the window as it started, the second after a click on the
        // highlighted node. The click must not fall back to another twin, so both rounds expect
        // the same values.
        for (const char* step : {"at start", "after a click on the highlighted node"}) {
            if (std::string(step) != "at start")
                clickNode(*HauptForm->dir, HauptForm->dir->Selected());
            const Shown s = observe(p.c);
            EXPECT_EQ(s.highlighted, std::string(k.listed) + "\\") << k.start << ", " << step;
            EXPECT_EQ(s.listed, k.listed) << k.start << ", " << step;
            EXPECT_EQ(s.stamped, k.stamped) << k.start << ", " << step;
            expectAgreement(p, s, std::string(k.start) + ", " + step);
        }
        EXPECT_TRUE(p.messages.messages().empty()) << k.start;
    }
}

TEST(TreeListDisk, BothCaseTwinsAreNodesAndEachListsItsOwnDirectory)
{
    Program p(
        [](const std::string& c) {
            FixtureVolumes::makeFile(c, "T/Foo/GROSS.txt");
            FixtureVolumes::makeFile(c, "T/foo/klein.txt");
            FixtureVolumes::makeFile(c, "T/foo/innen/tief.txt");
        },
        "T");
    Tdirtree& tree = *HauptForm->dir;
    TTreeNode* t = tree.Selected();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(tree.Expand(t));
    std::vector<std::string> spellings;
    for (TTreeNode* n = t->getFirstChild(); n; n = n->getNextSibling())
        spellings.push_back(n->Data()->Spelling.bytes());
    EXPECT_EQ(spellings, (std::vector<std::string>{"C:\\T\\Foo\\", "C:\\T\\foo\\"}));
    struct Case {
        const char* node;
        std::set<std::string> stamped;
    };
    const Case cases[] = {
        {"C:\\T\\Foo\\", {"T/Foo/GROSS.txt"}},
        {"C:\\T\\foo\\", {"T/foo/klein.txt"}},
        {"C:\\T\\foo\\innen\\", {"T/foo/innen/tief.txt"}},  // below the twin that is not the path rule's
    };
    for (const Case& k : cases) {
        tree.SetDirectory(k.node);
        TTreeNode* node = tree.FindSpelledNode(k.node);
        ASSERT_EQ(tree.Selected(), node) << k.node;
        clickNode(tree, node);
        const Shown s = observe(p.c);
        EXPECT_EQ(s.highlighted, k.node);
        EXPECT_EQ(s.stamped, k.stamped) << k.node;
        expectAgreement(p, s, k.node);
    }
    EXPECT_TRUE(p.messages.messages().empty());
}

TEST(TreeListDisk, FocusArrivingWhileNothingIsHighlightedChoosesNoNode)
{
    struct SetUp {
        const char* what;
        std::function<void(const std::string& c)> layOut;
        const char* start;
        bool needsOrdinaryOwner;
    };
    const auto files = [](const std::string& c) {
        FixtureVolumes::makeFile(c, "A/a.txt");
        FixtureVolumes::makeFile(c, "Weg/w.txt");
        FixtureVolumes::makeFile(c, "Zu/Innen/i.txt");
        FixtureVolumes::makeFile(c, "N/back\\slash/b.txt");
        FixtureVolumes::makeFile(c, "N/back/slash/s.txt");
        FixtureVolumes::makeFile(c, "wurzel.txt");
    };
    const SetUp setUps[] = {
        {"start in a directory whose name the path form cannot carry", files, "N/back\\slash", false},
        {"start below an ancestor that cannot be read", [&](const std::string& c) {
             files(c);
             ::chmod(FixtureVolumes::join(c, "Zu").c_str(), 0111);
         },
         "Zu/Innen", true},
    };
    struct Arrival {
        const char* what;
        std::function<void()> act;
    };
    const Arrival arrivals[] = {
        {"Tab from the button before it", [] {
             HauptForm->ZeitBtn->setFocus(Qt::OtherFocusReason);
             QTest::keyClick(HauptForm->ZeitBtn, Qt::Key_Tab);
         }},
        {"the window becoming active", [] { HauptForm->dir->setFocus(Qt::ActiveWindowFocusReason); }},
        {"the focus set by a popup closing", [] { HauptForm->dir->setFocus(Qt::PopupFocusReason); }},
        {"a click into the window", [] { HauptForm->dir->setFocus(Qt::MouseFocusReason); }},
    };
    for (const SetUp& u : setUps) {
        for (const Arrival& a : arrivals) {
            const std::string what = std::string(u.what) + ", " + a.what;
            std::optional<testing_support::WithoutAccessOverride> ordinaryOwner;
            if (u.needsOrdinaryOwner && !ordinaryOwner.emplace().active())
                continue;  // as root with every capability the ancestor stays readable
            Program p(u.layOut, u.start);
            // The tree found the ancestor unreadable at start; the test looks at the files again.
            ::chmod(FixtureVolumes::join(p.c, "Zu").c_str(), 0755);
            HauptForm->activateWindow();
            HauptForm->ZeitBtn->setFocus();
            p.messages.clear();
            ASSERT_EQ(HauptForm->dir->GetDirectory(), "?") << what;
            const std::string listed = HauptForm->file1->directory().bytes();
            a.act();
            EXPECT_EQ(HauptForm->dir->GetDirectory(), "?") << what;
            EXPECT_EQ(HauptForm->file1->directory().bytes(), listed) << what;
            expectAgreement(p, observe(p.c), what);
            // A key then chooses a node, and the lists follow it as after any key.
            HauptForm->dir->setFocus();
            QTest::keyClick(HauptForm->dir, Qt::Key_Down);
            EXPECT_NE(HauptForm->dir->GetDirectory(), "?") << what;
            QTimer* move = testing_support::childTimer(*HauptForm, THauptForm::kKeyboardMoveDelayMs);
            ASSERT_NE(move, nullptr);
            waitFor([move] { return !move->isActive(); });
            expectAgreement(p, observe(p.c), what + ", then Down");
            EXPECT_TRUE(p.messages.messages().empty()) << what;
        }
    }
}

TEST(TreeListDisk, ADirectoryReplacedUnderTheSameNameIsReadAgainOnAClick)
{
    const auto layOut = [](const std::string& c) {
        testing_support::makeOldFile(FixtureVolumes::makeDir(c, "Beta"), "alt.txt", "x");
        testing_support::makeOldFile(FixtureVolumes::makeDir(c, "Gamma"), "gamma.txt", "x");
        FixtureVolumes::makeFile(c, "Anderswo/x.txt");
    };
    const auto replaceByNew = [](const std::string& c) {
        std::filesystem::rename(FixtureVolumes::join(c, "Beta"), FixtureVolumes::join(c, "Beta3"));
        FixtureVolumes::makeFile(FixtureVolumes::makeDir(c, "Beta"), "neuer.txt");
    };
    const auto replaceByOther = [](const std::string& c) {
        std::filesystem::rename(FixtureVolumes::join(c, "Beta"), FixtureVolumes::join(c, "Beta3"));
        std::filesystem::rename(FixtureVolumes::join(c, "Gamma"), FixtureVolumes::join(c, "Beta"));
    };
    struct Case {
        const char* what;
        const char* start;
        std::function<void(const std::string&)> replace;
        std::set<std::string> stamped;
    };
    const Case cases[] = {
        {"started in it, replaced by a new one", "Beta", replaceByNew, {"Beta/neuer.txt"}},
        {"clicked into it, replaced by a new one", "Anderswo", replaceByNew, {"Beta/neuer.txt"}},
        {"started in it, another renamed into its place", "Beta", replaceByOther, {"Beta/gamma.txt"}},
    };
    for (const Case& k : cases) {
        Program p(layOut, k.start);
        Tdirtree& tree = *HauptForm->dir;
        tree.SetDirectory("C:\\Beta\\");
        clickNode(tree, tree.Selected());
        ASSERT_EQ(HauptForm->file1->directory().bytes(), "C:\\Beta") << k.what;
        k.replace(p.c);
        clickNode(tree, tree.Selected());
        const Shown s = observe(p.c);
        EXPECT_EQ(s.highlighted, "C:\\Beta\\") << k.what;
        EXPECT_EQ(s.listed, "C:\\Beta") << k.what;
        EXPECT_EQ(s.stamped, k.stamped) << k.what;
        expectAgreement(p, s, k.what);
        EXPECT_TRUE(p.messages.messages().empty()) << k.what;
    }
}

TEST(TreeListDisk, AStartInADirectoryWhoseNameHoldsABackslashIsAFailedMove)
{
    struct Case {
        const char* what;
        std::vector<const char*> files;
        const char* start;
    };
    // For each start the directory that results from reading the backslash as a separator exists
    // too and holds a file. "q\r/sub" would become C:\q\r\sub, which is q/r/sub with y.txt, so a
    // wrong reading would list something instead of failing.
    const Case cases[] = {
        {"a backslash inside the name, the other reading exists", {"N/back\\slash/b.txt", "N/back/slash/s.txt"},
         "N/back\\slash"},
        {"a backslash at the end of the name", {"end\\/e.txt", "end/f.txt"}, "end\\"},
        {"below a name with a backslash", {"q\\r/sub/x.txt", "q/r/sub/y.txt"}, "q\\r/sub"},
    };
    for (const Case& k : cases) {
        Program p([&](const std::string& c) {
            for (const char* f : k.files)
                FixtureVolumes::makeFile(c, f);
        }, k.start);
        // The message comes from creating the forms, and exactly one is expected.
        EXPECT_EQ(p.messages.texts(), QStringList{kFailedMove}) << k.what;
        const Shown s = observe(p.c);
        EXPECT_EQ(s.highlighted, "?") << k.what;
        EXPECT_EQ(HauptForm->file1->count(), 0) << k.what;
        EXPECT_TRUE(s.stamped.empty()) << k.what << ": " << describe(s);
        expectAgreement(p, s, k.what);
        // Reading again (F5) finds nothing to list either, and says nothing more.
        HauptForm->Follower()->refreshAll();
        // Still the one message from the start: a second entry would mean that the refresh
        // reported the failure again.
        EXPECT_EQ(p.messages.texts(), QStringList{kFailedMove}) << k.what;
        EXPECT_EQ(HauptForm->file1->count(), 0) << k.what;
        EXPECT_EQ(HauptForm->dir->GetDirectory(), "?") << k.what;
    }
}

TEST(TreeListDisk, TheListAndTheOpenedNodesFollowTheDisk)
{
    Program p(
        [](const std::string& c) {
            for (const char* n : {"Fotos/a.jpg", "Fotos/b.jpg", "wurzel.txt", "Alt/x.txt"})
                FixtureVolumes::makeFile(c, n);
        },
        "Fotos");
    Tdirtree& tree = *HauptForm->dir;
    lists::FileListBox& list = *HauptForm->file1;
    const std::string fotos = FixtureVolumes::join(p.c, "Fotos");
    list.setItemIndex(1);
    ASSERT_EQ(list.name(1), "b.jpg");

    // Files created, removed and renamed from outside; the selection stays on its name.
    FixtureVolumes::makeFile(fotos, "c.jpg");
    EXPECT_TRUE(waitFor([] { return listShows({"a.jpg", "b.jpg", "c.jpg"}); }));
    std::filesystem::remove(FixtureVolumes::join(fotos, "a.jpg"));
    EXPECT_TRUE(waitFor([] { return listShows({"b.jpg", "c.jpg"}); }));
    std::filesystem::rename(FixtureVolumes::join(fotos, "c.jpg"), FixtureVolumes::join(fotos, "d.jpg"));
    EXPECT_TRUE(waitFor([] { return listShows({"b.jpg", "d.jpg"}); }));
    ASSERT_GE(list.itemIndex(), 0);
    EXPECT_EQ(list.name(list.itemIndex()), "b.jpg");

    // Subdirectories created and removed under an opened node.
    TTreeNode* root = tree.FindRoot("C:\\");
    const auto children = [&] {
        std::vector<std::string> names;
        for (TTreeNode* n = root->getFirstChild(); n; n = n->getNextSibling())
            names.push_back(n->Text().toStdString());
        return names;
    };
    FixtureVolumes::makeDir(p.c, "Neu");
    std::filesystem::remove_all(FixtureVolumes::join(p.c, "Alt"));
    EXPECT_TRUE(waitFor([&] { return children() == std::vector<std::string>{"Fotos", "Neu"}; }));
    EXPECT_EQ(tree.GetSpelledDirectory(), "C:\\Fotos\\");

    // The listed directory renamed: its highlight goes with it under the new caption.
    std::filesystem::rename(fotos, FixtureVolumes::join(p.c, "Bilder"));
    EXPECT_TRUE(waitFor([&] { return list.directory().bytes() == "C:\\Bilder"; }));
    EXPECT_EQ(tree.GetSpelledDirectory(), "C:\\Bilder\\");
    EXPECT_EQ(tree.Selected()->Text(), QStringLiteral("Bilder"));
    EXPECT_EQ(HauptForm->dir2->directory().bytes(), "C:\\Bilder");
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), FixtureVolumes::join(p.c, "Bilder"));
    EXPECT_EQ(list.name(list.itemIndex()), "b.jpg");
    expectAgreement(p, observe(p.c), "renamed");

    // The listed directory removed: list and highlight move to its parent.
    std::filesystem::remove_all(FixtureVolumes::join(p.c, "Bilder"));
    EXPECT_TRUE(waitFor([&] { return list.directory().bytes() == "C:\\"; }));
    EXPECT_EQ(tree.GetSpelledDirectory(), "C:\\");
    EXPECT_TRUE(listShows({"wurzel.txt"}));
    EXPECT_EQ(FixtureVolumes::hostCurrentDirectory(), p.c);
    expectAgreement(p, observe(p.c), "removed");
    EXPECT_TRUE(p.messages.messages().empty());
}

TEST(TreeListDisk, F5AndAClickOnTheListedDirectoryReadAgainWithoutNotices)
{
    Program p([](const std::string& c) { FixtureVolumes::makeFile(c, "Fotos/a.jpg"); }, "Fotos");
    const std::string fotos = FixtureVolumes::join(p.c, "Fotos");
    HauptForm->activateWindow();
    // The F5 case sends its key to a widget of this window, so the window is made active before
    // the cases run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(HauptForm));
    Tdirtree& tree = *HauptForm->dir;
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"F5", [] { QTest::keyClick(HauptForm->file1, Qt::Key_F5); }},
        {"a click on the listed directory", [&] { clickNode(tree, tree.Selected()); }},
    };
    int n = 0;
    for (const Case& k : cases) {
        // No event loop runs between the change and the gesture: no notice can have been read.
        const std::string name = "neu" + std::to_string(++n) + ".jpg";
        FixtureVolumes::makeFile(fotos, name);
        // The new directory lies in the root, not in the listed directory, so the gesture has to
        // read the opened nodes of the tree again as well as the list.
        FixtureVolumes::makeDir(p.c, "Sub" + std::to_string(n));
        k.act();
        // Fotos starts with one file and each round adds one: 2 are expected after the first round
        // and 3 after the second.
        EXPECT_EQ(HauptForm->file1->count(), n + 1) << k.what;
        EXPECT_NE(tree.FindSpelledNode("C:\\Sub" + std::to_string(n) + "\\"), nullptr) << k.what;
    }
}

TEST(TreeListDisk, WhereNoWatchCanBeAddedTheListedDirectoryIsReadEveryTwoSecondsAndTheStatusLineSaysSo)
{
    // Adding a watch fails as at the system's limit, for the listed directory only.
    std::string refused;
    app::DiskFollower::setWatchRefusal([&refused](const std::string& host) { return host == refused ? ENOSPC : 0; });
    struct Reset {
        ~Reset() { app::DiskFollower::setWatchRefusal({}); }
    } reset;
    Program p(
        [&refused](const std::string& c) {
            FixtureVolumes::makeFile(c, "Fotos/a.jpg");
            FixtureVolumes::makeFile(c, "Alt/x.txt");
            refused = FixtureVolumes::join(c, "Fotos");
        },
        "Fotos");
    const std::string fotos = FixtureVolumes::join(p.c, "Fotos");
    const auto status = [] { return HauptForm->Status->fullText(); };
    HauptForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(HauptForm));
    EXPECT_TRUE(HauptForm->Follower()->pollsListed());
    EXPECT_EQ(status(), QStringLiteral("Ordner wird alle 2 s neu gelesen"));

    FixtureVolumes::makeFile(fotos, "neu.jpg");
    EXPECT_TRUE(QTest::qWaitFor([] { return listShows({"a.jpg", "neu.jpg"}); }, 3000));

    // Never in the middle of a command, though the run waits past a reading's time.
    std::vector<int> seen;
    platform::setBetweenLookAndStamp([&] {
        FixtureVolumes::makeFile(fotos, "spaet.jpg");
        waitForTimeout(*testing_support::childTimer(*HauptForm->Follower(), app::DiskFollower::kPollMs));
        seen.push_back(HauptForm->file1->count());
    });
    const std::set<std::string> stamped = stampAll(p.c);
    platform::setBetweenLookAndStamp({});
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
    EXPECT_EQ(stamped, (std::set<std::string>{"Fotos/a.jpg", "Fotos/neu.jpg"}));
    // The command's outcome outranks the note; the note said once is not raised again.
    EXPECT_EQ(status(), QStringLiteral("2 Dateien geändert – Strg+Z nimmt zurück"));
    HauptForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(HauptForm));
    EXPECT_TRUE(QTest::qWaitFor([] { return HauptForm->file1->count() == 3; }, 3000));
    EXPECT_EQ(status(), QStringLiteral("2 Dateien geändert – Strg+Z nimmt zurück"));

    // F5 reads at once; the watch is still refused, so the timer goes on.
    FixtureVolumes::makeFile(fotos, "f5.jpg");
    QTest::keyClick(HauptForm->file1, Qt::Key_F5);
    EXPECT_EQ(HauptForm->file1->count(), 4);
    EXPECT_TRUE(HauptForm->Follower()->pollsListed());

    // A directory that can be watched: no timer, and no note.
    clickNode(*HauptForm->dir, HauptForm->dir->FindSpelledNode("C:\\Alt\\"));
    ASSERT_EQ(HauptForm->file1->directory().bytes(), "C:\\Alt");
    EXPECT_FALSE(HauptForm->Follower()->pollsListed());
    EXPECT_TRUE(p.messages.messages().empty());
}

TEST(TreeListDisk, AtStartTheStartFolderIsReadOnceAndTheTreeKnowsItsSubfoldersAndLinksToFolders)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& start)> layOut;
        std::vector<std::string> children;  // the start node's, once opened down to it
    };
    const Case cases[] = {
        {"files only", [](const std::string&) {}, {}},
        {"a subfolder", [](const std::string& s) { FixtureVolumes::makeDir(s, "Unter"); }, {"Unter"}},
        {"a hidden subfolder", [](const std::string& s) { FixtureVolumes::makeDir(s, ".versteckt"); }, {".versteckt"}},
        {"a link to a folder", [](const std::string& s) { ::symlink("../Anderswo", (s + "/zeiger").c_str()); },
         {"zeiger"}},
        {"a link to a file", [](const std::string& s) { ::symlink("a.jpg", (s + "/zeiger.jpg").c_str()); }, {}},
    };
    for (const Case& k : cases) {
        std::vector<std::string> reads;
        platform::SubdirectorySearch::setReadObserver([&reads](const std::string& host) { reads.push_back(host); });
        std::string start;
        {
            Program p(
                [&](const std::string& c) {
                    FixtureVolumes::makeFile(c, "Anderswo/x.txt");
                    start = FixtureVolumes::join(c, "Start");
                    FixtureVolumes::makeFile(start, "a.jpg");
                    k.layOut(start);
                    platform::hostCalls() = platform::HostCalls{};
                },
                "Start");
            EXPECT_EQ(platform::hostCalls().listings, 1) << k.what;
            TTreeNode* node = HauptForm->dir->FindSpelledNode("C:\\Start\\");
            ASSERT_NE(node, nullptr) << k.what;
            std::vector<std::string> children;
            for (TTreeNode* n = node->getFirstChild(); n; n = n->getNextSibling())
                if (n->Data())
                    children.push_back(n->Text().toStdString());
            EXPECT_EQ(children, k.children) << k.what;
            // Nothing waits that would read it later either: the siblings' checks run out.
            EXPECT_TRUE(waitFor([] { return !HauptForm->dir->LinkChecksPending(); })) << k.what;
        }
        platform::SubdirectorySearch::setReadObserver({});
        EXPECT_EQ(std::count(reads.begin(), reads.end(), start), 0) << k.what;
    }
}

TEST(TreeListDisk, AChurningNeighbourFolderReadsTheTreeButNeverTheList)
{
    Program p(
        [](const std::string& c) {
            FixtureVolumes::makeFile(c, "Fotos/a.jpg");
            FixtureVolumes::makeFile(c, "wurzel.txt");
        },
        "Fotos");
    Tdirtree& tree = *HauptForm->dir;
    const std::string fotos = FixtureVolumes::join(p.c, "Fotos");
    // The drive's root is an opened node beside the listed folder: files come and go there
    // without pause (one every tenth of a second, longer than the longest wait for a read), and
    // a subdirectory is made at the end.
    platform::hostCalls() = platform::HostCalls{};
    int changes = 0;
    QTimer churn;
    churn.setInterval(100);
    QObject::connect(&churn, &QTimer::timeout, [&] {
        FixtureVolumes::makeFile(p.c, "churn" + std::to_string(changes) + ".tmp");
        if (changes > 0)
            std::filesystem::remove(FixtureVolumes::join(p.c, "churn" + std::to_string(changes - 1) + ".tmp"));
        if (++changes == 12)
            churn.stop();
    });
    churn.start();
    waitFor([&] { return changes == 12; });
    FixtureVolumes::makeDir(p.c, "Neu");
    EXPECT_TRUE(waitFor([&] { return tree.FindSpelledNode("C:\\Neu\\") != nullptr; }));
    EXPECT_EQ(platform::hostCalls().listings, 0);
    EXPECT_TRUE(listShows({"a.jpg"}));

    // A change in the listed folder itself is read by the list's own pending read.
    FixtureVolumes::makeFile(fotos, "b.jpg");
    EXPECT_TRUE(waitFor([] { return listShows({"a.jpg", "b.jpg"}); }));
    EXPECT_EQ(tree.GetSpelledDirectory(), "C:\\Fotos\\");
}

TEST(TreeListDisk, NoRefreshRunsInTheMiddleOfAStampingCommand)
{
    Program p(
        [](const std::string& c) {
            for (const char* n : {"Fotos/a.jpg", "Fotos/b.jpg", "Fotos/c.jpg"})
                FixtureVolumes::makeFile(c, n);
        },
        "Fotos");
    const std::string fotos = FixtureVolumes::join(p.c, "Fotos");
    int counts = 0;
    std::vector<int> seen;
    // Between look and stamp of each name the disk changes and the event loop runs well past a
    // refresh's wait, as under a progress window.
    platform::setBetweenLookAndStamp([&] {
        FixtureVolumes::makeFile(fotos, "spaet" + std::to_string(++counts) + ".jpg");
        waitFor([] {
            const app::RefreshSchedule& s = HauptForm->Follower()->schedule();
            return s.pending(app::DiskFollower::ListView) && !s.settling(app::DiskFollower::ListView);
        });
        seen.push_back(HauptForm->file1->count());
    });
    const std::set<std::string> stamped = stampAll(p.c);
    platform::setBetweenLookAndStamp({});
    EXPECT_EQ(seen, (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(stamped, (std::set<std::string>{"Fotos/a.jpg", "Fotos/b.jpg", "Fotos/c.jpg"}));
    // Once the command is done, what waited is read.
    EXPECT_TRUE(waitFor([] { return HauptForm->file1->count() == 6; }));
    EXPECT_TRUE(p.messages.messages().empty());
}

TEST(TreeListDisk, CaptionsCannotBeEdited)
{
    Program p([](const std::string& c) { FixtureVolumes::makeDir(c, "Fotos"); }, "Fotos");
    Tdirtree& tree = *HauptForm->dir;
    ASSERT_NE(tree.Selected(), nullptr);
    const QPoint caption = tree.visualRect(tree.currentIndex()).center();
    // A view opens the editor for a second click once the double-click time has passed, by a
    // timer of its own: that time is made short here, and a timer of the test started after the
    // view's, ten times as long, fires after it.
    QStyleHints& hints = *QGuiApplication::styleHints();
    const int doubleClickMs = hints.mouseDoubleClickInterval();
    hints.setMouseDoubleClickInterval(5);
    struct Restore {
        QStyleHints& hints;
        int ms;
        ~Restore() { hints.setMouseDoubleClickInterval(ms); }
    } restore{hints, doubleClickMs};
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"F2", [&] {
             tree.setFocus();
             QTest::keyClick(&tree, Qt::Key_F2);
         }},
        {"a slow second click", [&] {
             // QTest puts more than the double-click time between a release and the next press.
             QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, caption);
             QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, caption);
         }},
    };
    for (const Case& k : cases) {
        k.act();
        QTimer after;
        after.setSingleShot(true);
        after.setTimerType(Qt::PreciseTimer);
        after.start(10 * hints.mouseDoubleClickInterval());
        waitForTimeout(after);
        EXPECT_TRUE(tree.findChildren<QLineEdit*>().isEmpty()) << k.what;
        EXPECT_EQ(tree.Selected()->Text(), QStringLiteral("Fotos")) << k.what;
    }
}
