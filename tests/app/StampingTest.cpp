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
#include "zeit/Zeit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace dirtree;

using testing_support::dateTimeValue;
using testing_support::FileSnapshot;
using testing_support::FixtureVolumes;
using testing_support::kOldAccessNs;
using testing_support::kOldModificationNs;
using testing_support::makeOldFile;
using testing_support::LocalDateTime;
using testing_support::ScopedTimeZone;
using testing_support::utcSeconds;

namespace {

// First line of a refusal. The tests append the file's name and the reason, each on a line of its
// own.
const QString kCannotChange = QStringLiteral("Kann Datei nicht ändern !");
const QString kNoneSelected = QStringLiteral("Es ist keine Datei ausgewählt !");
// The local time a file's modification time shows, as "2024-05-17 14:07:58" and summer time flag.
std::string shownModification(const std::string& path, bool* summer = nullptr)
{
    struct stat st {};
    // stat follows links, so for a link this reports the time of the file it leads to.
    if (::stat(path.c_str(), &st) != 0)
        return "absent";
    // A stamp has to land on a whole second. Returning words in place of a time makes a leftover
    // fraction fail the caller's comparison with a readable text.
    if (st.st_mtim.tv_nsec != 0)
        return "fraction of a second";
    std::tm tm{};
    ::localtime_r(&st.st_mtim.tv_sec, &tm);
    // tm_isdst is positive in summer time, 0 in winter time and negative if unknown. The flag is
    // needed because 02:30 on 27 October 2024 occurs twice in Berlin and prints the same both
    // times.
    if (summer)
        *summer = tm.tm_isdst > 0;
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    return buffer;
}

}  // namespace

class StampingTest : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        fotos = FixtureVolumes::makeDir(c, "Fotos");
        FixtureVolumes::makeDir(c, "Leer");
        for (const char* n : {"a.jpg", "b.jpg"})
            makeOldFile(fotos, n, "Inhalt");
        startIn(fotos);
        answer.setSingleShot(true);
        answer.setInterval(0);
    }
    void TearDown() override { answer.stop(); }

    // Clicks a command button; if the dialog opens, it is confirmed with `choice` (or cancelled
    // when choice is 0). Returns whether the dialog was shown, modally.
    bool click(ui::BitBtn* button, double choice = 0)
    {
        // The button's click() blocks while the modal dialog is open, so the answer has to be
        // armed beforehand. If no dialog opens and no event loop turns, the timer never fires and
        // `shown` stays false.
        bool shown = false;
        messagesBeforeDialog = -1;
        // The slot of an earlier call holds references to that call's locals, which are gone by
        // now. It must be disconnected before the timer runs again.
        QObject::disconnect(&answer, nullptr, nullptr, nullptr);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            shown = Form1->isVisible() && QApplication::activeModalWidget() == Form1;
            // Records how many messages had come by the time the dialog was up. The value stays -1
            // if the slot does not run, which tells "no dialog" from "no messages yet".
            messagesBeforeDialog = static_cast<int>(messages.messages().size());
            // The time is written straight into the global, without going through the dialog's
            // fields. A cancelled dialog leaves the global alone.
            if (choice != 0)
                ChosenDateTime = choice;
            Form1->done(choice != 0 ? QDialog::Accepted : QDialog::Rejected);
        });
        answer.start();
        button->click();
        // Disarms a timer that has not fired. Otherwise it would go off in some later event loop
        // and write to `shown` after this call has returned.
        answer.stop();
        return shown;
    }

    std::map<std::string, FileSnapshot> snapshot(const std::string& dir) const
    {
        // Keyed by name, because directory_iterator gives no fixed order. Comparing two maps also
        // reveals entries that were added or have vanished, not just changed ones.
        std::map<std::string, FileSnapshot> entries;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            entries[e.path().filename().string()] = FileSnapshot::of(e.path().string());
        return entries;
    }

    std::string fotos;
    QTimer answer;
    int messagesBeforeDialog = -1;
};

// Runs both commands through the combinations of a time chosen before or not, a dialog confirmed
// or cancelled, and a file selected or not.
TEST_F(StampingTest, DialogFirstWhileNothingIsChosenAndACancelledDialogStopsTheCommand)
{
    const double preset = dateTimeValue({2023, 6, 1, 10, 0, 0});
    const double inDialog = dateTimeValue({2022, 12, 24, 18, 30, 0});
    // Berlin is two hours ahead of UTC in June, so 10:00 becomes 08:00. In December it is one hour
    // ahead, and 18:30 becomes 17:30 below.
    const std::int64_t presetUtc = utcSeconds(2023, 6, 1, 8, 0, 0);
    const std::int64_t inDialogUtc = utcSeconds(2022, 12, 24, 17, 30, 0);
    enum Command { Selected, All };
    struct Case {
        const char* what;
        Command command;
        double chosenBefore;
        double dialogChoice;  // 0: the dialog is cancelled
        int selected;         // index in the list, -1 for none
        bool dialogShown;
        QStringList messages;
        std::int64_t aStamped, bStamped;  // 0: unchanged
    };
    // With nothing selected, the message comes after a confirmed dialog but not after a cancelled
    // one, since cancelling ends the command before the selection matters. The command for all
    // files ignores the selection: it stamps both files at index -1.
    const Case cases[] = {
        {"selected, chosen in the dialog", Selected, 0, inDialog, 0, true, {}, inDialogUtc, 0},
        {"selected, nothing selected: dialog, then the message", Selected, 0, inDialog, -1, true, {kNoneSelected}, 0, 0},
        {"selected, dialog cancelled", Selected, 0, 0, 0, true, {}, 0, 0},
        {"selected, dialog cancelled, nothing selected", Selected, 0, 0, -1, true, {}, 0, 0},
        {"selected, chosen before", Selected, preset, 0, 1, false, {}, 0, presetUtc},
        {"selected, chosen before, nothing selected", Selected, preset, 0, -1, false, {kNoneSelected}, 0, 0},
        {"all, chosen in the dialog", All, 0, inDialog, -1, true, {}, inDialogUtc, inDialogUtc},
        {"all, dialog cancelled", All, 0, 0, 0, true, {}, 0, 0},
        {"all, chosen before", All, preset, 0, -1, false, {}, presetUtc, presetUtc},
    };
    THauptForm& f = *HauptForm;
    ASSERT_EQ(f.file1->count(), 2);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Puts back the old times, because a stamp from the previous row would otherwise hide a
        // missing one in this row.
        for (const char* n : {"a.jpg", "b.jpg"})
            testing_support::setFileTimes(fotos + "/" + n, kOldAccessNs, kOldModificationNs);
        messages.clear();
        ChosenDateTime = k.chosenBefore;
        f.file1->setItemIndex(k.selected);
        // Must come after the times are put back and before the click. Only the rows' aStamped and
        // bStamped then alter it; a 0 leaves the entry as it was.
        auto expected = snapshot(fotos);
        if (k.aStamped)
            expected["a.jpg"] = expected["a.jpg"].modifiedAt(k.aStamped);
        if (k.bStamped)
            expected["b.jpg"] = expected["b.jpg"].modifiedAt(k.bStamped);

        EXPECT_EQ(click(k.command == Selected ? f.BitBtn1 : f.BitBtn2, k.dialogChoice), k.dialogShown);

        // The count means something only if the dialog came up. 0 then proves that the message
        // about the missing selection follows the dialog and does not precede it.
        if (k.dialogShown) {
            EXPECT_EQ(messagesBeforeDialog, 0);
        }
        EXPECT_EQ(messages.texts(), k.messages);
        EXPECT_EQ(snapshot(fotos), expected);
        // A time chosen before survives the command, and so does one picked in the dialog. After a
        // cancelled dialog the global is still 0, so the next command would ask again.
        EXPECT_EQ(ChosenDateTime, k.chosenBefore ? k.chosenBefore : k.dialogChoice);
    }
}

// Stamps a.jpg with one chosen time after another and reads back the local time it shows. A
// refused time must give the message and leave the file exactly as it was.
TEST_F(StampingTest, TheFileShowsTheChosenLocalTimeAtTwoSecondsOrTheMessageComes)
{
    struct Case {
        LocalDateTime chosen;
        // Null when the time is refused and the file must stay unchanged.
        const char* shown;  // what the file's modification time shows in local time
        bool summer = false;
    };
    // Seconds go down to an even number, so 59 becomes 58, and the extra 750 in the third row
    // leaves no trace. Both ends of the accepted range are tried from inside and outside:
    // 1980-01-01 00:00:00 and 2099-12-31 23:59:58 pass, while the last even second of 1979 and the
    // first moment of 2100 are refused.
    const Case cases[] = {
        {{2024, 5, 17, 14, 7, 59}, "2024-05-17 14:07:58", true},
        {{2024, 5, 17, 14, 7, 58}, "2024-05-17 14:07:58", true},
        {{2024, 5, 17, 14, 7, 58, 750}, "2024-05-17 14:07:58", true},
        {{2024, 1, 15, 9, 30, 0}, "2024-01-15 09:30:00"},            // winter, whatever the season today
        {{2024, 7, 15, 9, 30, 0}, "2024-07-15 09:30:00", true},      // summer, likewise
        {{1980, 1, 1, 0, 0, 0}, "1980-01-01 00:00:00"},
        {{2099, 12, 31, 23, 59, 58}, "2099-12-31 23:59:58"},
        {{2024, 3, 31, 2, 30, 0}, "2024-03-31 03:30:00", true},      // in the spring gap: moved past it
        {{2024, 10, 27, 2, 30, 0}, "2024-10-27 02:30:00", true},     // the autumn hour: its summer instance
        {{1979, 12, 31, 23, 59, 58}, nullptr},
        {{2100, 1, 1, 0, 0, 0}, nullptr},
    };
    THauptForm& f = *HauptForm;
    const std::string path = fotos + "/a.jpg";
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.chosen.year << "-" << k.chosen.month << "-" << k.chosen.day << " "
                                        << k.chosen.hour << ":" << k.chosen.minute << ":" << k.chosen.second);
        testing_support::setFileTimes(path, kOldAccessNs, kOldModificationNs);
        const FileSnapshot before = FileSnapshot::of(path);
        messages.clear();
        ChosenDateTime = dateTimeValue(k.chosen);
        f.file1->setItemIndex(0);

        EXPECT_FALSE(click(f.BitBtn1));

        const FileSnapshot after = FileSnapshot::of(path);
        if (!k.shown) {
            EXPECT_EQ(messages.texts(), QStringList{kCannotChange + QStringLiteral("\na.jpg\nkein gültiges Datum")});
            EXPECT_EQ(after, before);
            // The checks below need a shown time, which a refused case does not have.
            continue;
        }
        EXPECT_EQ(messages.texts(), QStringList{});
        bool summer = false;
        EXPECT_EQ(shownModification(path, &summer), k.shown);
        EXPECT_EQ(summer, k.summer);
        // The expectation borrows the file's own new time, already checked above, so that the
        // comparison is about everything else the snapshot holds.
        EXPECT_EQ(after, before.modifiedAt(after.modificationNs / 1'000'000'000));  // only the time changed
    }
}

TEST_F(StampingTest, AllFilesGoesOnAfterEveryFailureAndOpensNoEntryItStampsOrRefuses)
{
    const std::string dir = FixtureVolumes::makeDir(c, "Stapel");
    for (const char* n : {"01.txt", "02.txt", "03.txt", "04.txt", "05.txt", "06.txt", "07.txt", "08.txt"})
        makeOldFile(dir, n, std::string("Inhalt von ") + n);
    ::chmod((dir + "/02.txt").c_str(), 0444);
    // A link to a file in another directory: the list shows it, and its target is stamped.
    const std::string target = makeOldFile(FixtureVolumes::makeDir(c, "Ablage"), "ziel.txt", "Ziel");
    std::filesystem::create_symlink(target, dir + "/09.txt");
    THauptForm& f = *HauptForm;
    f.dir2->setDirectory(platform::PathForm("C:\\Stapel"));
    ASSERT_EQ(f.file1->count(), 9);

    // Changes behind the list's back, after it was read.
    std::filesystem::remove(dir + "/04.txt");
    makeOldFile(dir, "04.TXT", "Zwilling");
    std::filesystem::remove(dir + "/05.txt");
    ::mkfifo((dir + "/05.txt").c_str(), 0666);
    const int reader = ::open((dir + "/05.txt").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // never lets it block
    std::filesystem::remove(dir + "/06.txt");
    std::filesystem::create_symlink("/dev/null", dir + "/06.txt");
    std::filesystem::remove(dir + "/07.txt");
    std::filesystem::create_directory(dir + "/07.txt");

    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    const std::int64_t stamped = utcSeconds(2024, 1, 15, 8, 30, 0);
    auto expected = snapshot(dir);
    for (const char* n : {"01.txt", "03.txt", "08.txt"})
        expected[n] = expected[n].modifiedAt(stamped);
    const FileSnapshot targetStamped = FileSnapshot::of(target).modifiedAt(stamped);
    testing_support::DirectoryWatch watch(dir);
    watch.add(c + "/Ablage");

    EXPECT_FALSE(click(f.BitBtn2));

    // Nothing is opened, neither what is refused nor what is stamped.
    const std::vector<std::string> events = watch.take();
    EXPECT_EQ(testing_support::opens(events), std::vector<std::string>{});
    for (const std::string& event : events)
        for (const char* untouchable : {"02.txt", "04.TXT", "05.txt", "06.txt", "07.txt"})
            EXPECT_EQ(event.find(untouchable), std::string::npos) << event;
    // Each message names the file and, on a third line, why it was refused.
    QStringList refused;
    for (const auto& [n, reason] : {std::pair{"02.txt", "schreibgeschützt"}, {"04.txt", "nicht mehr vorhanden"},
                                    {"05.txt", "keine gewöhnliche Datei"}, {"06.txt", "seit der Anzeige ersetzt"},
                                    {"07.txt", "keine gewöhnliche Datei"}})
        refused << kCannotChange + QStringLiteral("\n") + QString::fromLatin1(n) + QStringLiteral("\n") +
                       QString::fromUtf8(reason);
    EXPECT_EQ(messages.texts(), refused);
    EXPECT_EQ(snapshot(dir), expected);
    EXPECT_EQ(FileSnapshot::of(target), targetStamped);
    ::close(reader);
}

TEST_F(StampingTest, ANameReplacedSinceTheListWasReadIsRefusedAndWhatItNowReachesIsLeftAlone)
{
    // Listed: brief.txt, verweis (a link to ziel.txt) and ziel.txt. Then, behind the list's back,
    // brief.txt trades places with a link to a file elsewhere, and verweis is turned to another
    // file elsewhere. Only ziel.txt is still what the list showed.
    const std::string dir = FixtureVolumes::makeDir(c, "Tausch");
    const std::string ablage = FixtureVolumes::makeDir(c, "Ablage");
    makeOldFile(dir, "brief.txt", "Inhalt");
    makeOldFile(dir, "ziel.txt", "Ziel");
    std::filesystem::create_symlink("ziel.txt", dir + "/verweis");
    const std::string geheim = makeOldFile(ablage, "geheim.txt", "geheim");
    makeOldFile(ablage, "anderes.txt", "anderes");
    THauptForm& f = *HauptForm;
    f.dir2->setDirectory(platform::PathForm("C:\\Tausch"));
    ASSERT_EQ(f.file1->count(), 3);

    std::filesystem::create_symlink(geheim, dir + "/fremd");
    ASSERT_EQ(::renameat2(AT_FDCWD, (dir + "/brief.txt").c_str(), AT_FDCWD, (dir + "/fremd").c_str(), RENAME_EXCHANGE), 0);
    std::filesystem::remove(dir + "/verweis");
    std::filesystem::create_symlink(ablage + "/anderes.txt", dir + "/verweis");
    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    const std::int64_t stamped = utcSeconds(2024, 1, 15, 8, 30, 0);
    auto expected = snapshot(dir);
    expected["ziel.txt"] = expected["ziel.txt"].modifiedAt(stamped);
    const auto elsewhere = snapshot(ablage);

    EXPECT_FALSE(click(f.BitBtn2));

    EXPECT_EQ(messages.texts(), (QStringList{kCannotChange + QStringLiteral("\nbrief.txt\nseit der Anzeige ersetzt"),
                                             kCannotChange + QStringLiteral("\nverweis\nseit der Anzeige ersetzt")}));
    EXPECT_EQ(snapshot(dir), expected);
    EXPECT_EQ(snapshot(ablage), elsewhere);

    // Read again, the list shows brief.txt as the link it now is, and a stamp follows it.
    messages.clear();
    f.file1->reread();
    ASSERT_EQ(f.file1->count(), 4);
    f.file1->setItemIndex(0);
    ASSERT_EQ(f.file1->name(0), "brief.txt");
    EXPECT_FALSE(click(f.BitBtn1));
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(FileSnapshot::of(geheim).modificationNs, stamped * 1'000'000'000);
}

TEST_F(StampingTest, EmptyListShowsNothing)
{
    THauptForm& f = *HauptForm;
    f.dir2->setDirectory(platform::PathForm("C:\\Leer"));
    ASSERT_EQ(f.file1->count(), 0);
    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    EXPECT_FALSE(click(f.BitBtn2));
    EXPECT_EQ(messages.texts(), QStringList{});
}

TEST_F(StampingTest, ARenamedDirectoryNeverRedirectsAStamp)
{
    THauptForm& f = *HauptForm;
    ASSERT_EQ(f.file1->directory().bytes(), "C:\\Fotos");
    // The listed directory moves away and a new one of the same name, with the same file names,
    // takes its place.
    const std::string moved = c + "/Fotos-alt";
    std::filesystem::rename(fotos, moved);
    FixtureVolumes::makeDir(c, "Fotos");
    for (const char* n : {"a.jpg", "b.jpg"})
        makeOldFile(fotos, n, "Neuling");
    const auto newcomers = snapshot(fotos);

    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    f.file1->setItemIndex(0);
    EXPECT_FALSE(click(f.BitBtn1));
    EXPECT_EQ(shownModification(moved + "/a.jpg"), "2024-01-15 09:30:00");

    ChosenDateTime = dateTimeValue({2024, 7, 15, 9, 30, 0});
    EXPECT_FALSE(click(f.BitBtn2));
    EXPECT_EQ(shownModification(moved + "/a.jpg"), "2024-07-15 09:30:00");
    EXPECT_EQ(shownModification(moved + "/b.jpg"), "2024-07-15 09:30:00");

    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(snapshot(fotos), newcomers);
}

TEST_F(StampingTest, AFailureNamesTheFileAndAbbrechenStampsNoneOfTheRest)
{
    const std::string dir = FixtureVolumes::makeDir(c, "Gemischt");
    for (const char* n : {"a.txt", "b.txt", "c.txt"})
        makeOldFile(dir, n, "Inhalt");
    for (const char* n : {"a.txt", "b.txt"})
        ::chmod((dir + "/" + n).c_str(), 0444);
    THauptForm& f = *HauptForm;
    f.dir2->setDirectory(platform::PathForm("C:\\Gemischt"));
    ASSERT_EQ(f.file1->count(), 3);
    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    const std::int64_t stamped = utcSeconds(2024, 1, 15, 8, 30, 0);
    using Answer = ui::MessageAnswer;
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        QStringList shown;
        bool cStamped;
    };
    const QString a = kCannotChange + QStringLiteral("\na.txt\nschreibgeschützt");
    const QString b = kCannotChange + QStringLiteral("\nb.txt\nschreibgeschützt");
    const Case cases[] = {
        {"OK, OK: on to c", {Answer::Ok, Answer::Ok}, {a, b}, true},
        {"Abbrechen at a", {Answer::Cancel}, {a}, false},
        {"OK at a, Abbrechen at b", {Answer::Ok, Answer::Cancel}, {a, b}, false},
    };
    for (const Case& k : cases) {
        testing_support::setFileTimes(dir + "/c.txt", kOldAccessNs, kOldModificationNs);
        auto expected = snapshot(dir);
        if (k.cStamped)
            expected["c.txt"] = expected["c.txt"].modifiedAt(stamped);
        messages.clear();
        messages.setAnswers(k.answers);

        EXPECT_FALSE(click(f.BitBtn2));

        EXPECT_EQ(messages.texts(), k.shown) << k.what;
        for (const auto& m : messages.messages())
            EXPECT_TRUE(m.offersCancel && m.offersSkipAll) << k.what;
        EXPECT_EQ(snapshot(dir), expected) << k.what;
    }
    // "Ausgewählte Datei ändern" names the file too, with its one "OK".
    messages.clear();
    f.file1->setItemIndex(1);
    EXPECT_FALSE(click(f.BitBtn1));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, b);
    EXPECT_FALSE(messages.messages()[0].offersCancel);
    EXPECT_FALSE(messages.messages()[0].offersSkipAll);
}

TEST_F(StampingTest, AKeyboardMoveFollowedAtOnceByAllFilesStampsTheNewlyHighlightedDirectory)
{
    const std::string ziel = FixtureVolumes::makeDir(c, "Ziel");
    makeOldFile(ziel, "z.txt", "Inhalt");
    THauptForm& f = *HauptForm;
    Tdirtree& tree = *f.dir;
    tree.RebuildTree();  // lists Ziel, made after the start
    tree.SetDirectory("C:\\FOTOS\\");
    const auto fotosBefore = snapshot(fotos);
    auto expected = snapshot(ziel);
    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    expected["z.txt"] = expected["z.txt"].modifiedAt(utcSeconds(2024, 1, 15, 8, 30, 0));

    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_End);  // C:\ holds Fotos, Leer and Ziel
    ASSERT_EQ(tree.GetDirectory(), "C:\\ZIEL\\");
    EXPECT_FALSE(click(f.BitBtn2));

    EXPECT_EQ(f.file1->directory().bytes(), "C:\\Ziel");
    EXPECT_EQ(snapshot(ziel), expected);
    EXPECT_EQ(snapshot(fotos), fotosBefore);
    EXPECT_EQ(messages.texts(), QStringList{});
}
