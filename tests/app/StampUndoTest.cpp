#include "FixtureVolumes.h"
#include "ProgramFixture.h"
#include "StampTestSupport.h"
#include "app/HauptPrg.h"
#include "dirtree/Tdirtree.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "lists/DirectoryList.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"
#include "ui/StatusLine.h"
#include "platform/LastWriteTime.h"
#include "zeit/Zeit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using testing_support::dateTimeValue;
using testing_support::DirectoryWatch;
using testing_support::FileSnapshot;
using testing_support::FixtureVolumes;
using testing_support::kOldAccessNs;
using testing_support::kOldModificationNs;
using testing_support::makeOldFile;
using testing_support::ScopedTimeZone;
using testing_support::setFileTimes;
using testing_support::snapshotTree;
using testing_support::utcSeconds;

namespace {

// The entries below a directory that are no directories, by relative path.
std::map<std::string, FileSnapshot> filesBelow(const std::string& dir)
{
    auto entries = snapshotTree(dir);
    std::erase_if(entries, [](const auto& e) { return S_ISDIR(e.second.mode); });
    return entries;
}

// 15 January 2024 09:30:00 in Berlin, and the instant it is stamped as.
const double kChosen = dateTimeValue({2024, 1, 15, 9, 30, 0});
const std::int64_t kStampedNs = utcSeconds(2024, 1, 15, 8, 30, 0) * 1'000'000'000;

}  // namespace

class StampUndoTest : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        fotos = FixtureVolumes::makeDir(c, "Fotos");
        // Each file with a time of its own, to the nanosecond.
        std::int64_t ns = kOldModificationNs;
        for (const char* n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg", "h.jpg"}) {
            makeOldFile(fotos, n, std::string("Bild ") + n);
            setFileTimes(fotos + "/" + n, kOldAccessNs, timeAtStart[n] = ns += 86'400'000'000'123);
        }
        FixtureVolumes::makeDir(c, "Leer");
        startIn(fotos);
        ASSERT_TRUE(activateMainWindow());
        ChosenDateTime = kChosen;
    }

    // Ctrl+Z as the user presses it, the focus in the file list.
    void pressCtrlZ()
    {
        HauptForm->file1->setFocus();
        QTest::keyClick(HauptForm->file1, Qt::Key_Z, Qt::ControlModifier);
    }

    std::string fotos;
    std::map<std::string, std::int64_t> timeAtStart;  // of the files in Fotos
};

TEST_F(StampUndoTest, CtrlZGivesEveryFileOfAllFilesItsTimeBackToTheNanosecondAndTouchesNothingElse)
{
    // Besides plain files: a read-only one (refused by the stamp, so nothing to take back), a
    // link listed beside its target (one file stamped twice), a hidden file, a subdirectory.
    const std::string ro = makeOldFile(fotos, "schreibgeschuetzt.jpg", "alt", 0444);
    makeOldFile(fotos, "ziel.txt", "Ziel");
    ::symlink("ziel.txt", (fotos + "/verweis").c_str());
    makeOldFile(fotos, ".versteckt", "geheim");
    makeOldFile(FixtureVolumes::makeDir(fotos, "Unterordner"), "innen.jpg", "innen");
    THauptForm& f = *HauptForm;
    f.file1->reread();
    ASSERT_EQ(f.file1->count(), 11);
    const auto before = snapshotTree(c);

    f.BitBtn2->click();
    ASSERT_EQ(messages.texts(), QStringList{QStringLiteral("Kann Datei nicht ändern !\nschreibgeschuetzt.jpg\nschreibgeschützt")});
    ASSERT_EQ(FileSnapshot::of(fotos + "/a.jpg").modificationNs, kStampedNs);
    ASSERT_EQ(FileSnapshot::of(fotos + "/ziel.txt").modificationNs, kStampedNs);
    messages.clear();
    DirectoryWatch watch(fotos);

    pressCtrlZ();

    for (const std::string& event : watch.take())
        EXPECT_EQ(event.find("IN_OPEN"), std::string::npos) << event;  // never opened
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(snapshotTree(c), before);
}

TEST_F(StampUndoTest, AFileChangedReplacedOrRemovedAfterTheStampIsLeftAloneAndNamedInOneMessage)
{
    THauptForm& f = *HauptForm;
    f.BitBtn2->click();
    ASSERT_EQ(messages.texts(), QStringList{});
    // After the stamp, behind the program's back.
    const std::string p = fotos + "/";
    setFileTimes(p + "a.jpg", kOldAccessNs, kStampedNs + 1);  // changed by a nanosecond
    makeOldFile(fotos, "b.neu", "neu");                       // replaced by another file with the stamped time
    setFileTimes(p + "b.neu", kOldAccessNs, kStampedNs);
    std::filesystem::rename(p + "b.neu", p + "b.jpg");
    std::filesystem::remove(p + "c.jpg");  // removed
    ::chmod((p + "e.jpg").c_str(), 0444);  // made read-only
    std::filesystem::remove(p + "f.jpg");  // replaced by a FIFO
    ::mkfifo((p + "f.jpg").c_str(), 0666);
    std::filesystem::remove(p + "g.jpg");  // replaced by a directory
    FixtureVolumes::makeDir(fotos, "g.jpg");
    auto expected = snapshotTree(fotos);
    for (const char* n : {"d.jpg", "h.jpg"})
        expected[n].modificationNs = timeAtStart[n];  // untouched since the stamp: taken back
    DirectoryWatch watch(fotos);

    pressCtrlZ();

    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral(
                                    "6 Dateien nicht zurückgesetzt\na.jpg\nb.jpg\nc.jpg\ne.jpg\nf.jpg\nund 1 weitere")});
    for (const std::string& event : watch.take())
        EXPECT_EQ(event.find("IN_OPEN"), std::string::npos) << event;  // not even the FIFO
    EXPECT_EQ(snapshotTree(fotos), expected);

    // One file: the message says so in the singular.
    messages.clear();
    f.file1->reread();
    f.file1->setItemIndex(2);  // d.jpg, after c.jpg went
    ASSERT_EQ(f.file1->name(2), "d.jpg");
    f.BitBtn1->click();
    std::filesystem::remove(p + "d.jpg");
    pressCtrlZ();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("1 Datei nicht zurückgesetzt\nd.jpg")});
}

TEST_F(StampUndoTest, AFileMadeAnewInTheStampedFilesPlaceIsLeftAloneAndNamedEvenOnTheSameInode)
{
    // `rm c.jpg; cp -p b.jpg c.jpg` after the stamp: the copy has b's stamped time and size, and
    // where the file system hands the freed inode out again, c's old inode number too.
    THauptForm& f = *HauptForm;
    f.BitBtn2->click();
    ASSERT_EQ(messages.texts(), QStringList{});
    const std::string p = fotos + "/";
    const std::uint64_t stampedInode = FileSnapshot::of(p + "c.jpg").inode;
    bool reused = false;
    for (int attempt = 0; attempt < 20 && !reused; ++attempt) {
        std::filesystem::remove(p + "c.jpg");
        std::filesystem::copy_file(p + "b.jpg", p + "c.jpg");
        setFileTimes(p + "c.jpg", kOldAccessNs, kStampedNs);
        reused = FileSnapshot::of(p + "c.jpg").inode == stampedInode;
    }
    if (!reused)
        std::printf("not built on this machine: the file system handed out no freed inode again\n");
    auto expected = snapshotTree(fotos);
    for (auto& [name, entry] : expected)
        if (name != "c.jpg")
            entry.modificationNs = timeAtStart[name];

    pressCtrlZ();

    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("1 Datei nicht zurückgesetzt\nc.jpg")});
    EXPECT_EQ(snapshotTree(fotos), expected);
}

TEST_F(StampUndoTest, CtrlZFollowsALinkOnlyWhereTheStampDidAndNeverReachesWhatWasSwappedIn)
{
    // After the stamp, a.jpg trades places with a link to a file elsewhere, and verweis (stamped
    // through, onto ziel.txt) is turned to another file: neither is taken back, and what they
    // now reach keeps its time.
    makeOldFile(fotos, "ziel.txt", "Ziel");
    ::symlink("ziel.txt", (fotos + "/verweis").c_str());
    const std::string ablage = FixtureVolumes::makeDir(c, "Ablage");
    const std::string geheim = makeOldFile(ablage, "geheim.txt", "geheim");
    setFileTimes(geheim, kOldAccessNs, kStampedNs);  // as if stamped too
    const std::string anderes = makeOldFile(ablage, "anderes.txt", "anderes");
    setFileTimes(anderes, kOldAccessNs, kStampedNs);
    THauptForm& f = *HauptForm;
    f.file1->reread();
    f.BitBtn2->click();
    ASSERT_EQ(messages.texts(), QStringList{});
    const std::string p = fotos + "/";
    ::symlink(geheim.c_str(), (p + "fremd").c_str());
    ASSERT_EQ(::renameat2(AT_FDCWD, (p + "a.jpg").c_str(), AT_FDCWD, (p + "fremd").c_str(), RENAME_EXCHANGE), 0);
    std::filesystem::remove(p + "verweis");
    ::symlink(anderes.c_str(), (p + "verweis").c_str());
    auto expected = snapshotTree(c);
    for (const char* n : {"b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg", "h.jpg"})
        expected[std::string("Fotos/") + n].modificationNs = timeAtStart[n];
    // ziel.txt keeps the stamped time: its own stamp found it already stamped through verweis,
    // and the stamp through verweis is the one not taken back.

    pressCtrlZ();

    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("2 Dateien nicht zurückgesetzt\na.jpg\nverweis")});
    EXPECT_EQ(snapshotTree(c), expected);
}

TEST_F(StampUndoTest, UndoWithNothingStampedAndASecondUndoDoNothingAndShowNothing)
{
    THauptForm& f = *HauptForm;
    const auto untouched = snapshotTree(c);
    pressCtrlZ();
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(snapshotTree(c), untouched);

    f.BitBtn2->click();
    pressCtrlZ();
    ASSERT_EQ(snapshotTree(c), untouched);
    // Stamped again by hand: a second Ctrl+Z that still held the record would take it back.
    for (const auto& e : std::filesystem::directory_iterator(fotos))
        setFileTimes(e.path().string(), kOldAccessNs, kStampedNs);
    const auto stampedByHand = snapshotTree(c);

    pressCtrlZ();

    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(snapshotTree(c), stampedByHand);
}

TEST_F(StampUndoTest, TheLastCommandThatStampedIsTakenBackInItsOwnDirectoryWhereverTheListIsNow)
{
    const std::string stapel = FixtureVolumes::makeDir(c, "Stapel");
    makeOldFile(stapel, "nur-lesen.txt", "r", 0444);
    makeOldFile(stapel, "x.txt", "x");
    THauptForm& f = *HauptForm;
    const auto original = filesBelow(c);
    auto fotosStamped = original;
    for (auto& [name, entry] : fotosStamped)
        if (name.rfind("Fotos/", 0) == 0)
            entry.modificationNs = kStampedNs;
    // The originals moved away with their directory, back at their times; a twin in its place.
    auto renamedAway = [&] {
        std::map<std::string, FileSnapshot> s;
        for (const auto& [name, entry] : original)
            s[name.rfind("Fotos/", 0) == 0 ? "Fotos-alt/" + name.substr(6) : name] = entry;
        return s;
    };
    struct Case {
        const char* what;
        std::function<void()> then;  // after "Alle Dateien ändern" in Fotos, before Ctrl+Z
        std::function<std::map<std::string, FileSnapshot>()> expected;
    };
    const Case cases[] = {
        {"the list moved on: Fotos is taken back", [&] { f.dir2->setDirectory(platform::PathForm("C:\\Leer")); },
         [&] { return original; }},
        {"a stamp in another directory replaces it",
         [&] {
             f.dir2->setDirectory(platform::PathForm("C:\\Stapel"));
             ChosenDateTime = dateTimeValue({2024, 7, 15, 9, 30, 0});
             f.file1->setItemIndex(1);  // x.txt, taken back
             f.BitBtn1->click();
         },
         [&] { return fotosStamped; }},
        {"a command whose every file was refused has nothing to take back: Fotos is",
         [&] {
             f.dir2->setDirectory(platform::PathForm("C:\\Stapel"));
             f.file1->setItemIndex(0);  // nur-lesen.txt
             f.BitBtn1->click();
         },
         [&] { return original; }},
        {"a command stopped for want of a selection leaves it",
         [&] {
             f.file1->setItemIndex(-1);
             f.BitBtn1->click();
         },
         [&] { return original; }},
        {"the stamped directory renamed and a twin made in its place",
         [&] {
             std::filesystem::rename(fotos, c + "/Fotos-alt");
             FixtureVolumes::makeDir(c, "Fotos");
             makeOldFile(fotos, "a.jpg", "Zwilling");
             setFileTimes(fotos + "/a.jpg", kOldAccessNs, kStampedNs);
         },
         [&] {
             auto s = renamedAway();
             s["Fotos/a.jpg"] = FileSnapshot::of(fotos + "/a.jpg");
             return s;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ChosenDateTime = kChosen;
        f.dir2->setDirectory(platform::PathForm("C:\\Fotos"));
        f.BitBtn2->click();
        ASSERT_EQ(FileSnapshot::of(fotos + "/a.jpg").modificationNs, kStampedNs);
        k.then();
        const auto expected = k.expected();
        messages.clear();

        pressCtrlZ();

        EXPECT_EQ(messages.texts(), QStringList{});
        EXPECT_EQ(filesBelow(c), expected);
        for (const auto& [name, entry] : original)
            setFileTimes(c + "/" + name, entry.accessNs, entry.modificationNs);
    }
}

TEST_F(StampUndoTest, CtrlZTakesBackWhereverTheFocusRestsInTheMainWindow)
{
    THauptForm& f = *HauptForm;
    const auto original = snapshotTree(fotos);
    struct Case {
        const char* what;
        QWidget* focus;
    };
    const Case cases[] = {
        {"tree", f.dir}, {"file list", f.file1}, {"stamping button", f.BitBtn2}, {"time button", f.ZeitBtn}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        f.BitBtn2->click();
        ASSERT_EQ(FileSnapshot::of(fotos + "/a.jpg").modificationNs, kStampedNs);
        k.focus->setFocus();
        ASSERT_TRUE(k.focus->hasFocus());
        QTest::keyClick(k.focus, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(snapshotTree(fotos), original);
    }
    EXPECT_EQ(messages.texts(), QStringList{});
}

TEST_F(StampUndoTest, TwoCommandsThenTwoCtrlZRestoreTheTimesFromBeforeTheFirstNewestFirst)
{
    // The second command in another directory, after the list moved on: each record owns its
    // names and its directory.
    const std::string stapel = FixtureVolumes::makeDir(c, "Stapel");
    makeOldFile(stapel, "x.txt", "x");
    makeOldFile(stapel, "y.txt", "y");
    THauptForm& f = *HauptForm;
    const auto original = filesBelow(c);
    const auto status = [&f] { return f.Status->fullText().toStdString(); };

    f.BitBtn2->click();  // Fotos, 8 files
    ASSERT_EQ(status(), "8 Dateien geändert – Strg+Z nimmt zurück");
    const auto afterFirst = filesBelow(c);
    f.dir2->setDirectory(platform::PathForm("C:\\Stapel"));
    ChosenDateTime = dateTimeValue({2024, 7, 15, 9, 30, 0});
    f.file1->setItemIndex(0);
    f.BitBtn1->click();  // Stapel, 1 file
    ASSERT_EQ(status(), "1 Datei geändert – Strg+Z nimmt zurück");
    f.dir2->setDirectory(platform::PathForm("C:\\Leer"));

    pressCtrlZ();
    EXPECT_EQ(filesBelow(c), afterFirst);
    EXPECT_EQ(status(), "1 Datei zurückgesetzt – Strg+Z nimmt „8 Dateien geändert“ zurück");
    // A command that changes nothing keeps what Ctrl+Z takes back, and says so.
    makeOldFile(c + "/Leer", "nur-lesen.txt", "r", 0444);
    f.file1->reread();
    f.file1->setItemIndex(0);
    f.BitBtn1->click();
    EXPECT_EQ(status(), "1 Datei nicht geändert – Strg+Z nimmt „8 Dateien geändert“ zurück");
    std::filesystem::remove(c + "/Leer/nur-lesen.txt");
    messages.clear();

    pressCtrlZ();
    EXPECT_EQ(filesBelow(c), original);
    EXPECT_EQ(status(), "8 Dateien zurückgesetzt");
    pressCtrlZ();
    EXPECT_EQ(status(), "Nichts zurückzunehmen");
    EXPECT_EQ(filesBelow(c), original);
    EXPECT_EQ(messages.texts(), QStringList{});
}

TEST_F(StampUndoTest, OnlyTheHundredNewestCommandsAreKeptTheOldestGoFirst)
{
    THauptForm& f = *HauptForm;
    f.file1->setItemIndex(0);  // a.jpg
    const std::int64_t before = FileSnapshot::of(fotos + "/a.jpg").modificationNs;
    // 101 commands, each a second later than the one before.
    for (int i = 0; i <= 100; ++i) {
        ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 2 * (i % 30)}) + (i / 30) / 1440.0;
        f.BitBtn1->click();
    }
    for (int i = 0; i < 100; ++i)
        pressCtrlZ();
    // The first command's record went: a.jpg keeps what the first command gave it.
    const std::int64_t first = FileSnapshot::of(fotos + "/a.jpg").modificationNs;
    EXPECT_EQ(first, kStampedNs);
    EXPECT_NE(first, before);
    pressCtrlZ();
    EXPECT_EQ(HauptForm->Status->fullText().toStdString(), "Nichts zurückzunehmen");
    EXPECT_EQ(FileSnapshot::of(fotos + "/a.jpg").modificationNs, first);
}

TEST_F(StampUndoTest, AHeldEnterOrSpaceOnACommandButtonStampsOnce)
{
    THauptForm& f = *HauptForm;
    const auto original = snapshotTree(fotos);
    int stamps = 0;
    platform::setBetweenLookAndStamp([&stamps] { ++stamps; });
    struct Case {
        const char* what;
        Qt::Key key;
        QString text;
        bool marked;  // the repeats marked as such; else told only by their time stamps
    };
    const Case cases[] = {{"Enter", Qt::Key_Return, QStringLiteral("\r"), true},
                          {"Space", Qt::Key_Space, QStringLiteral(" "), true},
                          // As Qt hands them on from X11 while the program is busy: unmarked,
                          // each repeat's release and press with the same time stamp.
                          {"Enter, repeats unmarked", Qt::Key_Return, QStringLiteral("\r"), false},
                          {"Space, repeats unmarked", Qt::Key_Space, QStringLiteral(" "), false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        stamps = 0;
        f.BitBtn2->setFocus();
        quint64 time = 1'000'000;
        const auto send = [&](QEvent::Type type, bool repeat) {
            QKeyEvent event(type, k.key, Qt::NoModifier, k.text, repeat && k.marked);
            event.setTimestamp(time);
            QApplication::sendEvent(f.BitBtn2, &event);
        };
        // As a held key arrives: one press, then the repeats (X sends each as a release and a
        // press), then the release.
        send(QEvent::KeyPress, false);
        for (int i = 0; i < 10; ++i) {
            time += i == 0 ? 660 : 40;
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        time += 25;
        send(QEvent::KeyRelease, false);
        QApplication::processEvents();

        EXPECT_EQ(stamps, 8);  // each file once
        EXPECT_EQ(FileSnapshot::of(fotos + "/a.jpg").modificationNs, kStampedNs);
        // One command: one Ctrl+Z gives every file its time from before the key.
        pressCtrlZ();
        EXPECT_EQ(snapshotTree(fotos), original);
        pressCtrlZ();
        EXPECT_EQ(HauptForm->Status->fullText().toStdString(), "Nichts zurückzunehmen");
    }
    platform::setBetweenLookAndStamp({});
    EXPECT_EQ(messages.texts(), QStringList{});
}

TEST_F(StampUndoTest, OnFourWorkersAbbrechenAtARefusedFileLeavesEveryFileAfterItAndCtrlZTheRest)
{
    // Every run on four workers, however small, for as long as the test lasts.
    struct FourWorkers {
        FourWorkers() { ::setenv("STEMPELIX_STAMP_WORKERS", "4", 1); }
        ~FourWorkers() { ::unsetenv("STEMPELIX_STAMP_WORKERS"); }
    } workers;
    makeOldFile(fotos, "d-nur-lesen.jpg", "r", 0444);
    THauptForm& f = *HauptForm;
    f.file1->reread();
    int refused = -1;
    for (int i = 0; i < f.file1->count(); ++i)
        if (f.file1->name(i) == "d-nur-lesen.jpg")
            refused = i;
    ASSERT_GT(refused, 0);
    ASSERT_LT(refused, f.file1->count() - 1);
    const auto original = snapshotTree(fotos);
    messages.setAnswers({ui::MessageAnswer::Cancel});

    f.BitBtn2->click();

    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Kann Datei nicht ändern !\nd-nur-lesen.jpg\nschreibgeschützt")});
    EXPECT_EQ(f.Status->fullText(),
              QStringLiteral("%1 Dateien geändert, 1 nicht geändert, %2 nach Abbrechen unverändert – Strg+Z nimmt zurück")
                  .arg(refused)
                  .arg(f.file1->count() - refused - 1));
    for (int i = 0; i < f.file1->count(); ++i) {
        const std::string n = f.file1->name(i);
        if (i < refused)
            EXPECT_EQ(FileSnapshot::of(fotos + "/" + n).modificationNs, kStampedNs) << n;
        else
            EXPECT_EQ(FileSnapshot::of(fotos + "/" + n), original.at(n)) << n;
    }
    pressCtrlZ();
    EXPECT_EQ(snapshotTree(fotos), original);
    EXPECT_EQ(f.Status->fullText(), QStringLiteral("%1 Dateien zurückgesetzt").arg(refused));
}
