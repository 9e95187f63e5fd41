#include "FixtureVolumes.h"
#include "ProgramFixture.h"
#include "StampTestSupport.h"
#include "app/HauptPrg.h"
#include "app/StampTexts.h"
#include "platform/LastWriteTime.h"
#include "ui/Application.h"
#include "ui/BalloonHint.h"
#include "ui/BitBtn.h"
#include "ui/CalendarGrid.h"
#include "lists/FileListBox.h"
#include "ui/MaskEdit.h"
#include "ui/MessageBox.h"
#include "ui/StatusLine.h"
#include "zeit/Zeit.h"

#include <QAccessible>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using testing_support::dateTimeValue;
using testing_support::FileSnapshot;
using testing_support::FixtureVolumes;
using testing_support::kOldAccessNs;
using testing_support::kOldModificationNs;
using testing_support::makeOldFile;
using testing_support::ScopedTimeZone;
using testing_support::utcSeconds;

namespace {

// 09:30 on 15 January in Berlin, one hour ahead of UTC in winter, as nanoseconds. Tests using
// stamped() must choose exactly this time.
const std::int64_t kStampedNs = utcSeconds(2024, 1, 15, 8, 30, 0) * 1'000'000'000;

// Slows every stamp and every reset by a few milliseconds, for as long as it lives.
class SlowStamps {
public:
    explicit SlowStamps(std::chrono::milliseconds each)
    {
        // The hook is kept beyond this constructor, so `each` is captured by value.
        platform::setBetweenLookAndStamp([each] { std::this_thread::sleep_for(each); });
    }
    // An empty function takes the hook out again. Left in place, it would slow the commands that
    // follow and could bring up a progress window where none is expected.
    ~SlowStamps() { platform::setBetweenLookAndStamp({}); }
};

// Counts the paint events a widget gets.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget. Returning true would swallow the paint it is
        // meant to count.
        return false;
    }
};

}  // namespace

class StatusAndProgressTest : public testing_support::ProgramTest {
protected:
    void SetUp() override { fotos = FixtureVolumes::makeDir(c, "Fotos"); }

    // Files in Fotos, with old times, made before the window reads the list.
    void makeFiles(const std::vector<std::string>& names)
    {
        for (const std::string& n : names)
            makeOldFile(fotos, n, "Bild " + n);
    }
    // 80 files, enough for a slowed command to run long: bild00.jpg to bild79.jpg, in list order.
    std::vector<std::string> makeManyFiles()
    {
        std::vector<std::string> names;
        for (int i = 0; i < 80; ++i)
            names.push_back(QStringLiteral("bild%1.jpg").arg(i, 2, 10, QLatin1Char('0')).toStdString());
        makeFiles(names);
        return names;
    }
    void openWindow()
    {
        startIn(fotos);
        ASSERT_TRUE(activateMainWindow());
    }
    bool stamped(const std::string& name) const
    {
        return FileSnapshot::of(fotos + "/" + name).modificationNs == kStampedNs;
    }
    bool untouched(const std::string& name) const
    {
        return FileSnapshot::of(fotos + "/" + name).modificationNs == kOldModificationNs;
    }
    std::string status() const { return HauptForm->Status->fullText().toStdString(); }
    void pressCtrlZ()
    {
        // A dialog or a progress window just closed: the main window is the active one again.
        HauptForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(HauptForm));
        HauptForm->file1->setFocus();
        QTest::keyClick(HauptForm->file1, Qt::Key_Z, Qt::ControlModifier);
    }
    // While a command runs: each time the poll finds its progress window up, `inside` runs with
    // it and the count of such looks so far (1 the first time), until it returns true.
    void whileProgressShows(const std::function<bool(QProgressDialog&, int look)>& inside)
    {
        looks = 0;
        poll.setInterval(5);
        QObject::disconnect(&poll, nullptr, nullptr, nullptr);
        QObject::connect(&poll, &QTimer::timeout, [this, inside] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (progress && inside(*progress, ++looks))
                poll.stop();
        });
        poll.start();
    }

    std::string fotos;
    QTimer poll;
    int looks = 0;  // how often the poll found a progress window
};

TEST_F(StatusAndProgressTest, TheStatusLineSaysWhatIsChosenWhatACommandDidAndWhatCtrlZTookBack)
{
    makeFiles({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"});
    ::chmod((fotos + "/c.jpg").c_str(), 0444);
    openWindow();
    THauptForm& f = *HauptForm;
    // In the free strip below "Info" and "Hilfe", inside the window.
    const QRect line = f.Status->geometry();
    EXPECT_GE(line.top(), f.BitBtn3->geometry().bottom());
    EXPECT_LE(line.bottom(), f.height());
    EXPECT_GE(line.left(), f.file1->geometry().right());
    EXPECT_TRUE(f.Status->isVisible());
    EXPECT_EQ(status(), "Noch keine Zeit gewählt – Rechtsklick in die Liste: weitere Befehle");

    // Chosen in the dialog: the time as it is stamped, to two seconds.
    const auto choose = [&](bool confirm, int month, int day, const char* h, const char* m, const char* sec) {
        QTimer::singleShot(0, [&] {
            Form1->Calendar1->setDay(1);
            Form1->Calendar1->setYear(2024);
            Form1->Calendar1->setMonth(month);
            Form1->Calendar1->setDay(day);
            Form1->MaskEdit1->setMaskText(QString::fromLatin1(h));
            Form1->MaskEdit2->setMaskText(QString::fromLatin1(m));
            Form1->MaskEdit3->setMaskText(QString::fromLatin1(sec));
            (confirm ? Form1->BitBtn1 : Form1->BitBtn2)->click();
        });
        f.ZeitBtn->click();
    };
    choose(false, 5, 17, "14", "07", "59");
    EXPECT_EQ(status(), "Noch keine Zeit gewählt – Rechtsklick in die Liste: weitere Befehle");
    // In the spring gap: the time it is really stamped as, marked.
    choose(true, 3, 31, "02", "30", "00");
    EXPECT_EQ(status(), "Zeit: 31.03.2024 03:30:00 (02:30 gibt es nicht)");
    choose(true, 5, 17, "14", "07", "59");
    EXPECT_EQ(status(), "Zeit: 17.05.2024 14:07:58");

    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    f.BitBtn2->click();
    EXPECT_EQ(status(), "5 Dateien geändert, 1 nicht geändert – Strg+Z nimmt zurück");
    EXPECT_EQ(f.Status->text(), f.Status->fullText());  // fits whole in the designed font
    pressCtrlZ();
    EXPECT_EQ(status(), "5 Dateien zurückgesetzt");
    pressCtrlZ();
    EXPECT_EQ(status(), "Nichts zurückzunehmen");

    f.file1->setItemIndex(0);
    f.BitBtn1->click();
    EXPECT_EQ(status(), "1 Datei geändert – Strg+Z nimmt zurück");
    pressCtrlZ();
    EXPECT_EQ(status(), "1 Datei zurückgesetzt");
    f.file1->setItemIndex(2);  // the read-only one
    f.BitBtn1->click();
    EXPECT_EQ(status(), "1 Datei nicht geändert");
}

// The visible text is shortened to the width, while the tool tip and the accessible name keep the
// whole of it. The tool tip is there only while something is cut off.
TEST_F(StatusAndProgressTest, ALineTooLongForItsWidthEndsInAnEllipsisAndGivesItsWholeTextToToolTipAndScreenReader)
{
    openWindow();
    ui::StatusLine& line = *HauptForm->Status;
    const QString longText = QStringLiteral("1.000.000 Dateien geändert, 12 nicht geändert (ein-sehr-langer-name.jpg, "
                                            "noch-ein-langer-name.jpg) – Strg+Z nimmt zurück");
    line.setFullText(longText);
    EXPECT_TRUE(line.text().endsWith(QStringLiteral("…"))) << line.text().toStdString();
    // Measured with the ellipsis included, so the shortened line as a whole has to fit.
    EXPECT_LE(line.fontMetrics().horizontalAdvance(line.text()), line.contentsRect().width());
    // Its own tool tip, not the exit picture's balloon, shows the whole text.
    const auto toolTipShown = [&line]() -> QString {
        // A tip still up from an earlier call would be taken for the new one, and hiding may take
        // a moment, hence the wait.
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); });
        const QPoint at = line.rect().center();
        QHelpEvent help(QEvent::ToolTip, at, line.mapToGlobal(at));
        QApplication::sendEvent(&line, &help);  // through the balloon's filter, as Qt delivers it
        // An empty string stands for no tool tip.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(toolTipShown(), longText);
    EXPECT_FALSE(HauptForm->DFHint1->isHintShown());
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&line);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Name), longText);

    // A wider window shows more of it; a short text shows whole.
    const int shownBefore = line.text().size();
    HauptForm->resize(HauptForm->width() + 300, HauptForm->height());
    EXPECT_GT(line.text().size(), shownBefore);
    line.setFullText(QStringLiteral("5 Dateien zurückgesetzt"));
    EXPECT_EQ(line.text(), QStringLiteral("5 Dateien zurückgesetzt"));
    EXPECT_EQ(toolTipShown(), QString());  // nothing cut off, nothing to add
    // The same interface is asked again after the text has changed, so the name must follow the
    // line and not stay as first read.
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("5 Dateien zurückgesetzt"));
}

TEST_F(StatusAndProgressTest, AlleUeberspringenAsksNoMoreStampsTheRestAndOneClosingBoxNamesTheFilesLeft)
{
    makeFiles({"a", "b", "c", "d"});
    for (const char* n : {"/b", "/c"})
        ::chmod((fotos + n).c_str(), 0444);
    openWindow();
    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    // A single answer, given at b. It has to cover c too, which then gets no box of its own.
    messages.setAnswers({ui::MessageAnswer::SkipAll});

    HauptForm->BitBtn2->click();

    // The question at b and the closing box. A third message would mean that c was asked about as
    // well; the assertion also guards the two index accesses below.
    ASSERT_EQ(messages.messages().size(), 2u);
    const auto& asked = messages.messages()[0];
    EXPECT_EQ(asked.text, QStringLiteral("Kann Datei nicht ändern !\nb\nschreibgeschützt"));
    EXPECT_TRUE(asked.offersSkipAll && asked.offersCancel);
    const auto& closing = messages.messages()[1];
    EXPECT_EQ(closing.text, QStringLiteral("2 Dateien nicht geändert\nb\nc"));
    // The command is over by now, so there is nothing left to cancel.
    EXPECT_FALSE(closing.offersCancel);
    EXPECT_TRUE(stamped("a") && stamped("d"));
    EXPECT_TRUE(untouched("b") && untouched("c"));
    EXPECT_EQ(status(), "2 Dateien geändert, 2 nicht geändert (b, c) – Strg+Z nimmt zurück");

    // The next command asks again.
    messages.clear();
    // No answer is queued this time, so the recorder's default has to let the command go on from b
    // to c. Skipping holds for one command only.
    HauptForm->BitBtn2->click();
    EXPECT_EQ(messages.messages().size(), 2u);  // b and c, each with its box; no closing box
}

// Cancels a slowed run over 80 files from inside and checks that the stamped files form an
// unbroken start of the list, that input to the main window is held off meanwhile, and that Ctrl+Z
// takes back the part that was done.
TEST_F(StatusAndProgressTest, ALongCommandShowsAModalProgressWindowWhoseAbbrechenStopsBeforeTheNextFile)
{
    const std::vector<std::string> names = makeManyFiles();
    openWindow();
    THauptForm& f = *HauptForm;
    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    // Worked out in window coordinates, because the clicks go to the window handle. Sent that way
    // they pass Qt's modal blocking, which events sent straight to the list would bypass.
    const QPoint firstRow = f.file1->viewport()->mapTo(&f, f.file1->visualRect(f.file1->model()->index(0, 0)).center());
    PaintCounter painted;
    f.Status->installEventFilter(&painted);

    std::size_t stampedWhenCancelled = 0;
    int paintsWhenShown = 0;
    whileProgressShows([&](QProgressDialog& progress, int look) {
        if (look == 1) {
            EXPECT_EQ(progress.windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(progress.windowTitle(), ui::applicationTitle());
            EXPECT_TRUE(progress.labelText().contains(QStringLiteral("von 80 Dateien"))) << progress.labelText().toStdString();
            // Neither a click nor a key reaches the list while the command runs.
            QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, firstRow);
            QTest::keyClick(f.windowHandle(), Qt::Key_Down);
            QTest::keyClick(f.windowHandle(), Qt::Key_F5);
            // Noted before update() asks for a repaint. More paints by the end prove that the
            // window is still drawn while files are being stamped.
            paintsWhenShown = painted.paints;
            f.Status->update();  // painted while the command goes on
            return false;
        }
        // Two more looks leave time for the repaint and for further files before the command is
        // cancelled.
        if (look < 4)
            return false;
        // Counted just before the click, as the base for the bound of one more file checked below.
        stampedWhenCancelled = static_cast<std::size_t>(
            std::count_if(names.begin(), names.end(), [&](const std::string& n) { return stamped(n); }));
        auto* abbrechen = progress.findChild<QPushButton*>();
        // ASSERT_NE cannot be used in a lambda that returns a value, so the null check is repeated
        // by hand.
        EXPECT_NE(abbrechen, nullptr);
        if (abbrechen) {
            EXPECT_EQ(abbrechen->text(), QStringLiteral("Abbrechen"));
            QTest::mouseClick(abbrechen, Qt::LeftButton);
        }
        return true;
    });
    {
        // 80 files at 20 ms each come to at least 1.6 seconds if nobody cancels. The scope ends
        // the slowing before the Ctrl+Z further down.
        SlowStamps slow(std::chrono::milliseconds(20));
        f.BitBtn2->click();
    }

    // With fewer looks, Abbrechen was never pressed and the checks below would say nothing about
    // it.
    ASSERT_GE(looks, 4);
    EXPECT_GT(painted.paints, paintsWhenShown);
    // The click, the Down key and F5 sent on the first look must not have selected a row, not even
    // late, after the window closed.
    EXPECT_EQ(f.file1->itemIndex(), -1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the progress window went with the command
    // Stopped before the next file: at most the one running when Abbrechen came is stamped after it.
    std::size_t done = 0;
    // Counts the stamped files from the top of the list. The loop after it requires the rest to be
    // untouched, so a gap in the order would fail.
    while (done < names.size() && stamped(names[done]))
        ++done;
    for (std::size_t i = done; i < names.size(); ++i)
        EXPECT_TRUE(untouched(names[i])) << names[i];
    EXPECT_GT(done, 0u);
    EXPECT_LT(done, names.size());
    // If 12 files were stamped when the button was pressed, 12 or 13 may be stamped in the end,
    // but not 14.
    EXPECT_LE(done, stampedWhenCancelled + 1);
    // The two counts add up to 80, so no file is left out of the report.
    EXPECT_EQ(status(), (QStringLiteral("%1 Dateien geändert, %2 nach Abbrechen unverändert – Strg+Z nimmt zurück")
                            .arg(done)
                            .arg(names.size() - done)).toStdString());

    // What was done is taken back.
    pressCtrlZ();
    for (const std::string& n : names)
        EXPECT_TRUE(untouched(n)) << n;
    EXPECT_EQ(status(), (QStringLiteral("%1 Dateien zurückgesetzt").arg(done)).toStdString());
    // The list takes clicks again: the click above could have selected.
    QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, firstRow);
    EXPECT_EQ(f.file1->itemIndex(), 0);
}

// Cancels an undo from inside and checks that the files not yet reset stay on record, so that a
// second Ctrl+Z finishes the job.
TEST_F(StatusAndProgressTest, ALongUndoShowsItsProgressTooAndAbbrechenLeavesTheRestToTheNextCtrlZ)
{
    const std::vector<std::string> names = makeManyFiles();
    openWindow();
    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    // Runs at full speed; only the undo below is slowed.
    HauptForm->BitBtn2->click();
    ASSERT_EQ(status(), "80 Dateien geändert – Strg+Z nimmt zurück");

    whileProgressShows([&](QProgressDialog& progress, int look) {
        if (look < 3)
            return false;
        EXPECT_TRUE(progress.labelText().contains(QStringLiteral("zurückgesetzt"))) << progress.labelText().toStdString();
        progress.findChild<QPushButton*>()->click();
        return true;
    });
    {
        // The hook applies to resets as well as stamps, so the same helper stretches the undo.
        SlowStamps slow(std::chrono::milliseconds(20));
        pressCtrlZ();
    }

    ASSERT_GE(looks, 3);
    // The last stamped go back first: the reset ones are the end of the list.
    std::size_t reset = 0;
    // Walks back from the end: the first index tried is 79, then 78, and so on until a file still
    // carries the stamp. The test for the size comes first and keeps the index from running below
    // 0.
    while (reset < names.size() && untouched(names[names.size() - 1 - reset]))
        ++reset;
    for (std::size_t i = 0; i < names.size() - reset; ++i)
        EXPECT_TRUE(stamped(names[i])) << names[i];
    EXPECT_GT(reset, 0u);
    EXPECT_LT(reset, names.size());
    // With 30 files reset, the line must report 30 done and 50 still to come.
    EXPECT_EQ(status(), (QStringLiteral("%1 Dateien zurückgesetzt, %2 nach Abbrechen noch nicht zurückgesetzt – "
                                       "Strg+Z setzt sie zurück")
                            .arg(reset)
                            .arg(names.size() - reset)).toStdString());
    EXPECT_EQ(messages.texts(), QStringList{});

    pressCtrlZ();
    for (const std::string& n : names)
        EXPECT_TRUE(untouched(n)) << n;
    // Reports what this second run did and not the sum of both: 50 if the first had managed 30.
    EXPECT_EQ(status(), (QStringLiteral("%1 Dateien zurückgesetzt").arg(names.size() - reset)).toStdString());
}

// Two files at full speed must be done before a progress window is due.
TEST_F(StatusAndProgressTest, AShortCommandShowsNoProgressWindow)
{
    makeFiles({"a.jpg", "b.jpg"});
    openWindow();
    ChosenDateTime = dateTimeValue({2024, 1, 15, 9, 30, 0});
    // A single look would stop the poll and leave `looks` at 1, which the check below catches.
    whileProgressShows([](QProgressDialog&, int) { return true; });
    HauptForm->BitBtn2->click();
    // Gives a tick that is already due the chance to run, in case the command itself let no events
    // through.
    QApplication::processEvents();
    EXPECT_EQ(looks, 0);
    // Catches a window that was created but never shown, which the poll cannot see.
    EXPECT_EQ(HauptForm->findChildren<QProgressDialog*>().size(), 0);
}

TEST(StampOutcomeText, CountsInGermanSingularOrPluralWithTheNamesLeftAfterAlleUeberspringen)
{
    const auto outcome = [](std::size_t changed, std::vector<std::string> refused, std::size_t notTried,
                            bool skippedAll) {
        stamping::StampOutcome o;
        o.changed = changed;
        for (const std::string& n : refused)
            o.refused(n);
        o.notTried = notTried;
        o.skippedAll = skippedAll;
        return o;
    };
    struct Case {
        stamping::StampOutcome outcome;
        const char* status;
    };
    const Case cases[] = {
        {outcome(5, {"x"}, 0, false), "5 Dateien geändert, 1 nicht geändert – Strg+Z nimmt zurück"},
        {outcome(1, {}, 0, false), "1 Datei geändert – Strg+Z nimmt zurück"},
        {outcome(0, {"x"}, 0, false), "1 Datei nicht geändert"},
        {outcome(0, {"x", "y"}, 0, false), "2 Dateien nicht geändert"},
        {outcome(0, {}, 0, false), "Keine Datei geändert"},
        {outcome(1000000, {}, 0, false), "1.000.000 Dateien geändert – Strg+Z nimmt zurück"},
        {outcome(3, {"x"}, 6, false), "3 Dateien geändert, 1 nicht geändert, 6 nach Abbrechen unverändert – Strg+Z nimmt zurück"},
        {outcome(0, {}, 4, false), "4 Dateien nach Abbrechen unverändert"},
        {outcome(2, {"b", "c"}, 0, true), "2 Dateien geändert, 2 nicht geändert (b, c) – Strg+Z nimmt zurück"},
        {outcome(0, {"1", "2", "3", "4", "5", "6", "7"}, 0, true),
         "7 Dateien nicht geändert (1, 2, 3, 4, 5 und 2 weitere)"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(app::statusText(k.outcome), QString::fromUtf8(k.status));
    EXPECT_EQ(app::skippedMessage(outcome(0, {"1", "2", "3", "4", "5", "6", "7"}, 0, true)),
              QStringLiteral("7 Dateien nicht geändert\n1\n2\n3\n4\n5\nund 2 weitere"));

    const auto undone = [](std::size_t reset, std::size_t notReset, std::size_t notTried) {
        stamping::UndoOutcome o;
        o.reset = reset;
        o.notReset = notReset;
        o.notTried = notTried;
        return app::statusText(o);
    };
    EXPECT_EQ(undone(5, 0, 0), QStringLiteral("5 Dateien zurückgesetzt"));
    EXPECT_EQ(undone(1, 0, 0), QStringLiteral("1 Datei zurückgesetzt"));
    EXPECT_EQ(undone(4, 2, 0), QStringLiteral("4 Dateien zurückgesetzt, 2 nicht zurückgesetzt"));
    EXPECT_EQ(undone(0, 1, 0), QStringLiteral("1 Datei nicht zurückgesetzt"));
    EXPECT_EQ(undone(0, 0, 0), QStringLiteral("Nichts zurückzunehmen"));
}

// A screen reader finds the line as a status bar named by its whole text (a change of it comes as
// a change of that name).
TEST(StatusLineAccess, IsAStatusBarWhoseNameIsItsWholeText)
{
    testing_support::ProgramFixture program;
    program.startIn(program.c);
    ui::StatusLine& line = *HauptForm->Status;
    const QString text = QStringLiteral("5 Dateien geändert, 1 nicht geändert – Strg+Z nimmt zurück, "
                                        "und noch mehr, als die Zeile fassen kann");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&line);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::StatusBar);
    line.setFullText(text);
    EXPECT_EQ(a->text(QAccessible::Name), text);  // whole, though cut on screen
    EXPECT_NE(line.text(), text);
}
