// "Alle Dateien einschließlich Unterordner ändern…" on the real main window, over a tree that
// holds everything the command must pass by: hidden entries, links, a read-only file, an
// unreadable directory and a mounted one.
#include "FixtureVolumes.h"
#include "ProgramFixture.h"
#include "StampTestSupport.h"
#include "WithoutAccessOverride.h"
#include "app/HauptPrg.h"
#include "platform/LastWriteTime.h"
#include "ui/Application.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"
#include "ui/StatusLine.h"
#include "zeit/StampedTime.h"
#include "zeit/Zeit.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/mount.h>

using testing_support::dateTimeValue;
using testing_support::FileSnapshot;
using testing_support::FixtureVolumes;
using testing_support::makeOldFile;
using testing_support::ScopedTimeZone;
using testing_support::snapshotTree;
using testing_support::utcSeconds;

namespace {

const double kChosen = dateTimeValue({2024, 1, 15, 9, 30, 0});
const std::int64_t kStamped = utcSeconds(2024, 1, 15, 8, 30, 0);
const QString kCannot = QStringLiteral("Kann Datei nicht ändern !\n");

// The fixture's files that the command stamps, below the drive (a link's target by the target's
// path).
const char* const kStampedFiles[] = {"Baum/oben.txt", "Baum/A/a.txt", "Baum/A/Tief/t.txt", "Ablage/ziel.txt"};

}  // namespace

class SubfoldersTest : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        cKey = std::filesystem::path(c).lexically_relative(volumes.base()).string() + "/";
        baum = FixtureVolumes::makeDir(c, "Baum");
        for (const char* f : {"oben.txt", ".versteckt.txt", ".Geheim/g.txt", "A/a.txt", "A/Tief/t.txt", "Zu/z.txt",
                              "Zu/Innen/i.txt"})
            makeOldFile(baum, f, std::string("Inhalt ") + f);
        makeOldFile(baum, "A/nur-lesen.txt", "alt", 0444);
        makeOldFile(c, "Ablage/ziel.txt", "Ziel");
        makeOldFile(c, "Extern/e.txt", "Extern");
        std::filesystem::create_symlink(c + "/Ablage/ziel.txt", baum + "/A/zur-datei.txt");
        std::filesystem::create_symlink(c + "/Extern", baum + "/zum-ordner");
        // Another volume mounted below the listed directory; where mounting is not allowed the
        // directory is left out, and everything else is judged all the same.
        const std::string fremd = FixtureVolumes::makeDir(volumes.base(), "Fremd");
        makeOldFile(fremd, "fremd.txt", "fremd");
        const std::string mountPoint = FixtureVolumes::makeDir(baum, "Eingehaengt");
        mounted = ::mount(fremd.c_str(), mountPoint.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (!mounted)
            std::filesystem::remove(mountPoint);
        startIn(baum);
        ASSERT_TRUE(activateMainWindow());
        ASSERT_EQ(HauptForm->file1->directory().bytes(), "C:\\Baum");
        ChosenDateTime = kChosen;
    }
    void TearDown() override
    {
        platform::setBetweenLookAndStamp({});
        ::chmod((baum + "/Zu").c_str(), 0755);
        if (mounted)
            ::umount2((baum + "/Eingehaengt").c_str(), MNT_DETACH);
    }

    // The menu's item, as the user chooses it, with the directory Zu unreadable to the program
    // for as long as it runs (as root the permission bits bind only without the overrides).
    void chooseSubfolders()
    {
        QAction* item = nullptr;
        for (QAction* a : HauptForm->FileMenu->actions())
            if (a->text() == QStringLiteral("Alle Dateien einschließlich &Unterordner ändern…"))
                item = a;
        ASSERT_NE(item, nullptr);
        ::chmod((baum + "/Zu").c_str(), 0);
        testing_support::WithoutAccessOverride asOwner;
        ASSERT_TRUE(asOwner.active()) << "the capabilities cannot be changed here";
        item->trigger();
        ::chmod((baum + "/Zu").c_str(), 0755);
    }
    void pressCtrlZ()
    {
        HauptForm->file1->setFocus();
        QTest::keyClick(HauptForm->file1, Qt::Key_Z, Qt::ControlModifier);
    }
    std::map<std::string, FileSnapshot> everything() const { return snapshotTree(volumes.base()); }
    std::map<std::string, FileSnapshot> withStamped(std::map<std::string, FileSnapshot> tree,
                                                    std::vector<std::string> files) const
    {
        for (const std::string& f : files)
            tree.at(cKey + f) = tree.at(cKey + f).modifiedAt(kStamped);
        return tree;
    }
    static std::vector<std::string> allStamped() { return {std::begin(kStampedFiles), std::end(kStampedFiles)}; }
    QString question(int files, int folders) const
    {
        return QStringLiteral("%1 Dateien in %2 Ordnern auf %3 setzen?").arg(files).arg(folders).arg(zeit::stampedTimeText(kChosen));
    }
    std::string status() const { return HauptForm->Status->fullText().toStdString(); }

    std::string baum;
    std::string cKey;  // the drive's directory as the snapshot's keys begin
    bool mounted = false;
};

TEST_F(SubfoldersTest, StampsTheListedFilesOfEveryDirectoryBelowAndNamesWhatItLeftAlone)
{
    const auto before = everything();

    chooseSubfolders();

    // Counted: the top's file, A's three (a link and a read-only file among them) and A\Tief's.
    ASSERT_EQ(messages.messages().size(), 3u) << messages.texts().join(QLatin1Char('|')).toStdString();
    const auto& asked = messages.messages()[0];
    EXPECT_EQ(asked.text, question(5, 3));
    EXPECT_EQ(asked.acceptButton, QStringLiteral("Ändern"));
    EXPECT_TRUE(asked.offersCancel);
    EXPECT_EQ(messages.messages()[1].text, kCannot + QStringLiteral("A\\nur-lesen.txt\nschreibgeschützt"));
    EXPECT_TRUE(messages.messages()[1].offersSkipAll);
    EXPECT_EQ(messages.messages()[2].text, QStringLiteral("1 Ordner nicht lesbar, darin nichts geändert\nZu"));
    EXPECT_EQ(everything(), withStamped(before, allStamped()));
    EXPECT_EQ(status(), "4 Dateien geändert, 1 nicht geändert – Strg+Z nimmt zurück");
    if (!mounted)
        GTEST_SKIP() << "mounting is not allowed here: judged without the mounted directory";
}

TEST_F(SubfoldersTest, AbbrechenInTheQuestionStampsNothing)
{
    const auto before = everything();
    messages.setAnswers({ui::MessageAnswer::Cancel});

    chooseSubfolders();

    EXPECT_EQ(messages.texts(), QStringList{question(5, 3)});
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(status(), "Nichts geändert");
    // Nothing to take back either.
    pressCtrlZ();
    EXPECT_EQ(everything(), before);
}

TEST_F(SubfoldersTest, CtrlZRestoresTheWholeTreeExactly)
{
    // Each file with a time of its own, to the nanosecond.
    std::int64_t ns = testing_support::kOldModificationNs;
    for (const char* f : kStampedFiles)
        testing_support::setFileTimes(c + "/" + f, testing_support::kOldAccessNs, ns += 86'400'000'000'123);
    const auto before = everything();
    chooseSubfolders();
    ASSERT_EQ(everything(), withStamped(before, allStamped()));
    messages.clear();

    pressCtrlZ();

    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(status(), "4 Dateien zurückgesetzt");
}

TEST_F(SubfoldersTest, ADirectoryReplacedSinceItWasStampedIsNamedAndLeftAloneByCtrlZ)
{
    chooseSubfolders();
    // A\Tief moved away after the stamp, and a new one with a file of the same name and the
    // stamped time in its place.
    std::filesystem::rename(baum + "/A/Tief", baum + "/Tief-alt");
    makeOldFile(baum, "A/Tief/t.txt", "Neuling");
    testing_support::setFileTimes(baum + "/A/Tief/t.txt", testing_support::kOldAccessNs, kStamped * 1'000'000'000);
    messages.clear();
    const auto before = everything();

    pressCtrlZ();

    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("1 Datei nicht zurückgesetzt\nA\\Tief\\t.txt\n\n"
                                         "1 Ordner nicht mehr derselbe, dort nichts zurückgesetzt\nA\\Tief")});
    // The rest is reset; the old A\Tief keeps its stamp, the new one is not touched.
    auto expected = before;
    for (const char* f : {"Baum/oben.txt", "Baum/A/a.txt", "Ablage/ziel.txt"})
        expected.at(cKey + f).modificationNs = testing_support::kOldModificationNs;
    EXPECT_EQ(everything(), expected);
    EXPECT_EQ(FileSnapshot::of(baum + "/Tief-alt/t.txt").modificationNs, kStamped * 1'000'000'000);
}

TEST_F(SubfoldersTest, ADirectoryReplacedBetweenCountAndStampIsNamedWithWhatLiesBelowIt)
{
    // While the top's file is stamped, A is moved away and another A with the same names takes
    // its place: none of its files, nor those of A\Tief, are stamped.
    bool done = false;
    platform::setBetweenLookAndStamp([&] {
        if (std::exchange(done, true))
            return;
        std::filesystem::rename(baum + "/A", baum + "/A-alt");
        for (const char* f : {"A/a.txt", "A/Tief/t.txt"})
            makeOldFile(baum, f, "Neuling");
    });
    const auto before = everything();

    chooseSubfolders();

    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[1], QStringLiteral("1 Ordner nicht lesbar, darin nichts geändert\nZu\n\n"
                                                  "2 Ordner seit dem Zählen ersetzt oder entfernt, darin nichts "
                                                  "geändert\nA\nA\\Tief"));
    EXPECT_EQ(FileSnapshot::of(baum + "/oben.txt").modificationNs, kStamped * 1'000'000'000);
    for (const char* f : {"A/a.txt", "A/Tief/t.txt", "A-alt/a.txt", "A-alt/Tief/t.txt"})
        EXPECT_EQ(FileSnapshot::of(baum + "/" + f).modificationNs, testing_support::kOldModificationNs) << f;
    EXPECT_EQ(FileSnapshot::of(c + "/Ablage/ziel.txt"), before.at(cKey + "Ablage/ziel.txt"));
    EXPECT_EQ(status(), "1 Datei geändert, 4 nicht geändert – Strg+Z nimmt zurück");
}

// With the question's check box on, each folder then gets the newest time among the files and
// folders counted in it, as they are after the files' stamps, deepest first and to the
// nanosecond; a read-only file counts though it is not stamped, links, hidden entries and an
// empty folder's emptiness do not, and the empty folder is left alone. Ctrl+Z takes the folders
// back with the files, exactly.
TEST_F(SubfoldersTest, FolderTimesFollowTheirNewestFileAndCtrlZTakesThemBack)
{
    const std::int64_t newer = utcSeconds(2030, 6, 1, 12, 0, 0) * 1'000'000'000 + 123'456'789;
    testing_support::setFileTimes(baum + "/A/nur-lesen.txt", testing_support::kOldAccessNs, newer);
    FixtureVolumes::makeDir(baum, "Leer");
    for (const char* folder : {"", "/A", "/A/Tief", "/Leer"})
        testing_support::setFileTimes(baum + folder, testing_support::kOldAccessNs, testing_support::kOldModificationNs);
    const auto before = everything();
    messages.setChecks({true});

    chooseSubfolders();

    ASSERT_GE(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].checkBox, QStringLiteral("Auch die Ordner: jeder auf die Zeit seiner neuesten Datei"));
    EXPECT_EQ(messages.texts().mid(1), (QStringList{kCannot + QStringLiteral("A\\nur-lesen.txt\nschreibgeschützt"),
                                                    QStringLiteral("1 Ordner nicht lesbar, darin nichts geändert\nZu")}));
    auto expected = withStamped(before, allStamped());
    expected.at(cKey + "Baum/A/Tief") = expected.at(cKey + "Baum/A/Tief").modifiedAt(kStamped);
    expected.at(cKey + "Baum/A").modificationNs = newer;
    expected.at(cKey + "Baum").modificationNs = newer;
    const auto after = everything();
    EXPECT_EQ(after, expected);
    for (const char* folder : {"Baum", "Baum/A", "Baum/A/Tief", "Baum/Leer"})
        EXPECT_EQ(after.at(cKey + folder), expected.at(cKey + folder)) << folder;
    EXPECT_EQ(status(), "4 Dateien geändert, 1 nicht geändert, 3 Ordner auf ihre neueste Datei gesetzt – Strg+Z nimmt zurück");
    messages.clear();

    pressCtrlZ();

    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(status(), "4 Dateien und 3 Ordner zurückgesetzt");

    // The box stays as it was left for the next time; off, no folder changes.
    messages.setChecks({false});
    chooseSubfolders();
    const auto filesOnly = everything();
    for (const char* folder : {"Baum", "Baum/A", "Baum/A/Tief"})
        EXPECT_EQ(filesOnly.at(cKey + folder), before.at(cKey + folder)) << folder;
}

// A folder that refuses its time (here one without a write bit, which the stamp refuses as
// read-only also as root) is named with its reason and keeps its time; its parent still follows
// what was counted in it.
TEST_F(SubfoldersTest, AFolderThatRefusesItsTimeIsNamedWithItsReason)
{
    for (const char* folder : {"", "/A", "/A/Tief"})
        testing_support::setFileTimes(baum + folder, testing_support::kOldAccessNs, testing_support::kOldModificationNs);
    ::chmod((baum + "/A/Tief").c_str(), 0555);
    const auto before = everything();
    messages.setChecks({true});

    chooseSubfolders();
    ::chmod((baum + "/A/Tief").c_str(), 0755);

    ASSERT_EQ(messages.messages().size(), 3u) << messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages.messages()[2].text, QStringLiteral("1 Ordner nicht lesbar, darin nichts geändert\nZu\n\n"
                                                          "1 Ordner nicht auf ihre neueste Datei gesetzt\n"
                                                          "A\\Tief: schreibgeschützt"));
    const auto after = everything();
    EXPECT_EQ(after.at(cKey + "Baum/A/Tief").modificationNs, before.at(cKey + "Baum/A/Tief").modificationNs);
    EXPECT_EQ(after.at(cKey + "Baum/A").modificationNs, kStamped * 1'000'000'000);
    EXPECT_EQ(after.at(cKey + "Baum").modificationNs, kStamped * 1'000'000'000);
    EXPECT_EQ(status(), "4 Dateien geändert, 1 nicht geändert, 2 Ordner auf ihre neueste Datei gesetzt, 1 Ordner nicht "
                        "– Strg+Z nimmt zurück");
}
