#include "ui/BitBtn.h"
#include "ui/CalendarGrid.h"
#include "ui/EventGuard.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"
#include "ui/MessageBox.h"
#include "texts/RegionalSettings.h"
#include "ui/TrackBar.h"
#include "ui/UpDown.h"
#include "platform/LocalTime.h"
#include "zeit/DateText.h"
#include "zeit/StampedTime.h"
#include "zeit/Zeit.h"
#include "WaitFor.h"

#include <QAccessible>
#include <QStyleOptionSlider>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs `inside` once the dialog is shown modally, then returns the showing's result.
int showModal(TForm1& form, const std::function<void()>& inside)
{
    // Queued before the dialog opens, because ShowModal does not return until the dialog is
    // closed. The references stay valid for the same reason: the function runs during that call.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &form);
        inside();
        // Also covers a failed ASSERT in `inside`, which only returns from that function and would
        // otherwise leave the dialog open and the test hanging.
        if (form.isVisible())  // a test that forgot to end the showing
            form.done(ui::mrCancel);
    });
    return form.ShowModal();
}

// The three edits hold hours, minutes and seconds in this order. Blanks and signs can be set as
// well, which the tests of unreadable times use.
void setTime(TForm1& f, const char* h, const char* m, const char* s)
{
    f.MaskEdit1->setMaskText(QString::fromLatin1(h));
    f.MaskEdit2->setMaskText(QString::fromLatin1(m));
    f.MaskEdit3->setMaskText(QString::fromLatin1(s));
}

void setDate(TForm1& f, int year, int month, int day)
{
    // Day 1 first, because the calendar refuses a date that does not exist: going from 31 January
    // straight to February would throw. With day 1, any year and month can be passed through, and
    // the real day is set last.
    f.Calendar1->setDay(1);
    f.Calendar1->setYear(year);
    f.Calendar1->setMonth(month);
    f.Calendar1->setDay(day);
}

}  // namespace

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts::RegionalSettings::setCurrent(texts::RegionalSettings::german());
        ChosenDateTime = 0;
        before = QTime::currentTime();
        form = std::make_unique<TForm1>();
        form->FormCreate(form.get());
        after = QTime::currentTime();
    }
    void TearDown() override
    {
        texts::RegionalSettings::resetToSystem();
        ChosenDateTime = 0;
    }

    QTime before, after;
    std::unique_ptr<TForm1> form;
    // Takes the messages that would otherwise open as modal boxes and block the test.
    ui::MessageRecorder messages;
};

TEST_F(DialogTest, FirstShowingShowsTodayAndTheStartTime)
{
    const QDate today = QDate::currentDate();
    TForm1& f = *form;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Zeiteinstellung"));
    EXPECT_EQ(f.Calendar1->date(), today);
    EXPECT_EQ(f.TrackBar1->Position(), today.year());
    EXPECT_EQ(f.Label2->text(), QString::number(today.year()));
    EXPECT_EQ(f.UpDown1->Position(), today.month());
    EXPECT_EQ(f.Label3->text(), TForm1::monthName(today.month()));
    // The start time can be compared only if both clock readings have the same second. If it
    // changed while the form was created, the digits could belong to either reading, and the
    // comparison is left out.
    if (before.second() == after.second()) {
        EXPECT_EQ(f.MaskEdit1->Text(), before.toString(QStringLiteral("HH")));
        EXPECT_EQ(f.MaskEdit2->Text(), before.toString(QStringLiteral("mm")));
        EXPECT_EQ(f.MaskEdit3->Text(), before.toString(QStringLiteral("ss")));
    }
    EXPECT_EQ(f.TrackBar1->minimum(), 1980);
    EXPECT_EQ(f.TrackBar1->maximum(), 2099);

    // Designed places, and the tab order.
    EXPECT_EQ(f.size(), QSize(269, 262));
    EXPECT_EQ(f.Calendar1->geometry(), QRect(0, 48, 201, 137));
    EXPECT_EQ(f.TrackBar1->geometry(), QRect(216, 72, 45, 113));
    EXPECT_EQ(f.UpDown1->geometry(), QRect(144, 16, 57, 25));
    EXPECT_EQ(f.BitBtn1->geometry(), QRect(176, 232, 89, 25));
    EXPECT_EQ(f.BitBtn2->geometry(), QRect(8, 232, 89, 25));
    EXPECT_EQ(f.MaskEdit3->geometry(), QRect(152, 192, 33, 32));
    EXPECT_TRUE(f.windowFlags() & Qt::Tool);
    const std::vector<QWidget*> order = {f.MaskEdit1, f.MaskEdit2, f.MaskEdit3, f.Calendar1,
                                         f.BitBtn1,   f.BitBtn2,   f.TrackBar1, f.UpDown1};
    // Each control's successor is found by walking Qt's focus chain, which also contains widgets
    // that Tab passes over. Those without the tab focus policy are skipped.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget* w = order[i]->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        EXPECT_EQ(w, order[i + 1]) << i;
    }
}

TEST_F(DialogTest, OkStoresTheChoiceAndShowsItInTheCaption)
{
    struct Case {
        const char* h;
        const char* m;
        const char* s;
        double value;
        const char* caption;
    };
    // The value keeps the second as typed, but the caption shows an even one: 25 becomes 24 and 03
    // becomes 02. At midnight the caption has the date alone. " 9" and "9 " both mean nine
    // o'clock, and "1+" ends the time after the hour, so the 30 and 25 are lost.
    const Case cases[] = {
        {"14", "30", "25", 35596 + (14 * 3600 + 30 * 60 + 25) / 86400.0, "15.06.1997 14:30:24"},
        {"00", "00", "00", 35596, "15.06.1997"},
        {" 9", "05", "03", 35596 + (9 * 3600 + 5 * 60 + 3) / 86400.0, "15.06.1997 09:05:02"},
        {"9 ", "05", "03", 35596 + (9 * 3600 + 5 * 60 + 3) / 86400.0, "15.06.1997 09:05:02"},
        {"1+", "30", "25", 35596 + 3600 / 86400.0, "15.06.1997 01:00:00"},
    };
    for (const Case& c : cases) {
        setDate(*form, 1997, 6, 15);
        setTime(*form, c.h, c.m, c.s);
        // Return is sent to the form itself and not to a button, so it has to act as OK.
        const int result = showModal(*form, [&] { QTest::keyClick(form.get(), Qt::Key_Return); });
        EXPECT_EQ(result, ui::mrOk) << c.h;
        EXPECT_NEAR(ChosenDateTime, c.value, 1e-9) << c.h;
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(c.caption)) << c.h;
    }
    // The last case stays chosen: one hour is 1/24 of a day, 0.0416667.
    EXPECT_NEAR(ChosenDateTime, 35596.0416667, 1e-6);
    EXPECT_TRUE(messages.messages().empty());
}

// A time given from outside (another file's) is chosen as OK would choose it: the controls, the
// caption and the chosen value show it, and pressing OK then keeps it. Outside the dialog's
// years nothing changes.
TEST_F(DialogTest, AGivenTimeIsChosenAndShownInTheControls)
{
    struct Case {
        double value;
        bool taken;
        const char* caption;
        QDate date;
        const char* h;
        const char* m;
        const char* s;
    };
    // The range runs from 29221, the first moment of 1980, up to but not including 73051, the
    // start of 2100. 29220.5 is noon on the day before the range and is refused. The 25.4 seconds
    // of the first case show as 25 in the edit and as 24 in the caption.
    const Case cases[] = {
        {35596 + (14 * 3600 + 30 * 60 + 25.4) / 86400.0, true, "15.06.1997 14:30:24", {1997, 6, 15}, "14", "30", "25"},
        {45351 + (23 * 3600 + 59 * 60 + 59) / 86400.0, true, "29.02.2024 23:59:58", {2024, 2, 29}, "23", "59", "59"},
        {29221, true, "01.01.1980", {1980, 1, 1}, "00", "00", "00"},
        {29220.5, false, "", {}, "", "", ""},  // 31.12.1979
        {73051, false, "", {}, "", "", ""},    // 1.1.2100
    };
    for (const Case& c : cases) {
        // With 31 January in the controls, setting the month before the day would fail on the way
        // to 29 February 2024.
        setDate(*form, 2023, 1, 31);  // a day that February lacks
        setTime(*form, "11", "11", "11");
        // Recognisable values for the number and the caption, so a refused time can be seen to
        // have left both alone.
        ChosenDateTime = 44000;
        form->setWindowTitle(QStringLiteral("vorher"));
        EXPECT_EQ(form->chooseDateTime(c.value), c.taken) << c.value;
        if (!c.taken) {
            EXPECT_EQ(ChosenDateTime, 44000);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("vorher"));
            EXPECT_EQ(form->Calendar1->date(), QDate(2023, 1, 31));
            EXPECT_EQ(form->MaskEdit1->Text(), QStringLiteral("11"));
            continue;
        }
        EXPECT_EQ(form->Calendar1->date(), c.date) << c.caption;
        EXPECT_EQ(form->TrackBar1->Position(), c.date.year());
        EXPECT_EQ(form->Label2->Caption(), QString::number(c.date.year()));
        EXPECT_EQ(form->UpDown1->Position(), c.date.month());
        EXPECT_EQ(form->Label3->Caption(), TForm1::monthName(c.date.month()));
        EXPECT_EQ(form->MaskEdit1->Text() + form->MaskEdit2->Text() + form->MaskEdit3->Text(),
                  QString::fromLatin1(c.h) + c.m + c.s);
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(c.caption));
        const double chosen = ChosenDateTime;
        EXPECT_EQ(zeit::decodeDateTime(chosen).first, c.date);
        // OK reads the controls: the same value again.
        showModal(*form, [&] { QTest::keyClick(form.get(), Qt::Key_Return); });
        // The edits have no place for a fraction of a second, so the value must have lost it when
        // it was chosen. The 0.4 seconds of the first case would be off by about 0.0000046 days,
        // far more than is allowed here.
        EXPECT_NEAR(ChosenDateTime, chosen, 1e-9) << c.caption;
    }
    EXPECT_TRUE(messages.messages().empty());
}

// Keys reach the edit that has the focus, as a user's keys do.
TEST_F(DialogTest, TypingOverASelectionReplacesItAndOkReadsWhatTheEditShows)
{
    struct Case {
        const char* what;
        std::function<void(ui::MaskEdit&)> keys;  // run once Tab has moved into the minutes
        const char* shown;
        const char* caption;  // after OK; nullptr: no time that reads, so the dialog is cancelled
    };
    // Makes a key action out of a text. The pointer is copied into the function, and the string
    // literals it points to live as long as the program.
    const auto type = [](const char* text) {
        return [text](ui::MaskEdit& e) { QTest::keyClicks(&e, QString::fromLatin1(text)); };
    };
    // Each case starts with the minutes at 28 and selected. A single digit replaces both places,
    // so "5" shows as "5_" and reads as 05. The case that selects only the second place keeps the
    // 2 and gives 29.
    const Case cases[] = {
        {"Tab selects, a digit replaces both places", type("5"), "5_", "15.06.1997 14:05:24"},
        {"two digits after Tab", type("47"), "47", "15.06.1997 14:47:24"},
        {"Backspace clears the selection", [](ui::MaskEdit& e) { QTest::keyClick(&e, Qt::Key_Backspace); }, "__",
         nullptr},
        {"Delete clears the selection", [](ui::MaskEdit& e) { QTest::keyClick(&e, Qt::Key_Delete); }, "__",
         nullptr},
        {"paste over the selection",
         [](ui::MaskEdit& e) {
             QApplication::clipboard()->setText(QStringLiteral("7"));
             QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
         },
         "7_", "15.06.1997 14:07:24"},
        {"select all after a click, then a digit",
         [](ui::MaskEdit& e) {
             QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(3, e.height() / 2));
             QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(&e, QStringLiteral("3"));
         },
         "3_", "15.06.1997 14:03:24"},
        {"a selection of the second place only",
         [](ui::MaskEdit& e) {
             QTest::keyClick(&e, Qt::Key_Home);
             QTest::keyClick(&e, Qt::Key_Right);
             QTest::keyClick(&e, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClicks(&e, QStringLiteral("9"));
         },
         "29", "15.06.1997 14:29:24"},
        {"a click in the middle selects the whole edit, two digits replace it",
         [](ui::MaskEdit& e) {
             QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(e.width() / 2, e.height() / 2));
             QTest::keyClicks(&e, QStringLiteral("07"));
         },
         "07", "15.06.1997 14:07:24"},
        {"a click on the right half, then two digits",
         [](ui::MaskEdit& e) {
             QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(e.width() - 3, e.height() / 2));
             QTest::keyClicks(&e, QStringLiteral("07"));
         },
         "07", "15.06.1997 14:07:24"},
        {"a paste without a digit changes nothing",
         [](ui::MaskEdit& e) {
             QApplication::clipboard()->setText(QStringLiteral("ab"));
             QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
         },
         "28", "15.06.1997 14:28:24"},
    };
    for (const Case& c : cases) {
        // Every case starts again from the same date and time, because the controls keep what the
        // case before left in them.
        setDate(*form, 1997, 6, 15);
        setTime(*form, "14", "28", "25");
        showModal(*form, [&] {
            // Without an active window there is no focus widget, and the Tab key below would have
            // no target.
            QApplication::setActiveWindow(form.get());
            form->MaskEdit1->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), form->MaskEdit2) << c.what;
            // Moving in by Tab must select both digits; the replacing cases rely on it.
            EXPECT_EQ(form->MaskEdit2->selectedText(), QStringLiteral("28")) << c.what;
            c.keys(*form->MaskEdit2);
            EXPECT_EQ(form->MaskEdit2->text(), QString::fromLatin1(c.shown)) << c.what;
            // With both places empty the minutes do not read, and OK would report an error. Those
            // cases leave by Esc, so the list of messages can still be empty at the end.
            QTest::keyClick(form->MaskEdit2, c.caption ? Qt::Key_Return : Qt::Key_Escape);
        });
        if (c.caption) {
            EXPECT_EQ(form->windowTitle().toStdString(), c.caption) << c.what;
        }
    }
    EXPECT_TRUE(messages.messages().empty());
}

// Outside German settings OK still reads the dialog's own text; only the caption follows them.
TEST_F(DialogTest, OkWorksUnderOtherRegionalSettings)
{
    texts::RegionalSettings::setCurrent(texts::RegionalSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    setDate(*form, 1997, 6, 15);
    setTime(*form, "14", "30", "25");
    showModal(*form, [&] { form->BitBtn1->click(); });
    EXPECT_NEAR(ChosenDateTime, 35596.604456, 1e-6);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("6/15/1997 2:30:24 PM"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DialogTest, OkOnATimeThatDoesNotReadStoresNothingReportsOnceAndCloses)
{
    setDate(*form, 1997, 6, 15);
    setTime(*form, "14", "30", "25");
    // A good choice first, so there is a value and a caption that the failing ones below must
    // leave alone.
    showModal(*form, [&] { form->BitBtn1->click(); });
    const double chosen = ChosenDateTime;
    const QString caption = form->windowTitle();

    // An hour out of range, a blank hour, a minute out of range and a leading sign. For each of
    // them the dialog still closes with the result of OK, so the result alone does not tell
    // whether a time was stored.
    for (const auto& t : {std::array<const char*, 3>{"25", "00", "00"}, std::array<const char*, 3>{"  ", "30", "25"},
                          std::array<const char*, 3>{"12", "60", "00"}, std::array<const char*, 3>{"+1", "30", "25"}}) {
        // Cleared for each case, so that the count of one belongs to that case alone.
        messages.clear();
        setTime(*form, t[0], t[1], t[2]);
        const int result = showModal(*form, [&] { form->BitBtn1->click(); });
        EXPECT_EQ(result, ui::mrOk) << t[0];
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(ChosenDateTime, chosen) << t[0];
        EXPECT_EQ(form->windowTitle(), caption) << t[0];
        EXPECT_EQ(messages.messages().size(), 1u) << t[0];
    }
}

TEST_F(DialogTest, CancelEscAndCloseBoxLeaveTheChoiceAndKeepTheControls)
{
    setDate(*form, 1997, 6, 15);
    setTime(*form, "14", "30", "25");
    showModal(*form, [&] { form->BitBtn1->click(); });
    const double chosen = ChosenDateTime;

    struct Way {
        const char* name;
        std::function<void()> end;
    };
    const Way ways[] = {
        {"Abbrechen", [&] { form->BitBtn2->click(); }},
        {"Esc", [&] { QTest::keyClick(form.get(), Qt::Key_Escape); }},
        {"close box", [&] { form->close(); }},
    };
    int hour = 10;
    for (const Way& w : ways) {
        // Each way gets an hour of its own, 11, 12 and 13, so the next showing cannot pass with
        // what an earlier way left behind.
        const QString h = QString::number(++hour);
        // Changes the hour and the day and then leaves without OK. The chosen value and the
        // caption must not follow, but the controls keep the changes.
        const int result = showModal(*form, [&] {
            form->MaskEdit1->setMaskText(h);
            form->Calendar1->setDay(3);
            w.end();
        });
        EXPECT_EQ(result, ui::mrCancel) << w.name;
        EXPECT_EQ(ChosenDateTime, chosen) << w.name;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("15.06.1997 14:30:24")) << w.name;
        // The next showing shows what this one left.
        showModal(*form, [&] {
            EXPECT_EQ(form->MaskEdit1->Text(), h) << w.name;
            EXPECT_EQ(form->Calendar1->date(), QDate(1997, 6, 3)) << w.name;
            form->BitBtn2->click();
        });
        // Back to the 15th, so that setting day 3 is a real change in the next turn too.
        form->Calendar1->setDay(15);
    }
}

TEST_F(DialogTest, RefusedMonthReportsOnceAndTheArrowsDisagreeARefusedYearPutsTheBarBack)
{
    setDate(*form, 2024, 1, 31);
    // Setting the position from code sends no signal, so the change handler is called by hand. The
    // test then starts with the arrows and the calendar both on January.
    form->UpDown1->setPosition(1);
    form->Calendar1Change(form.get());

    // The refused step leaves the arrows on 2 while the calendar and the month's name stay on
    // January. The step back then lands on the month the calendar already has, so there is no
    // second error.
    form->UpDown1->nextButton()->click();  // to February: 31 February does not exist
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(form->UpDown1->Position(), 2);
    EXPECT_EQ(form->Calendar1->Month(), 1);
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Januar"));
    form->UpDown1->prevButton()->click();  // back to the calendar's month: nothing to do, nothing said
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(form->UpDown1->Position(), 1);

    setDate(*form, 2024, 2, 29);
    form->TrackBar1->setPosition(2024);
    form->Label2->setCaption(QStringLiteral("2024"));
    messages.clear();
    // The year behaves differently from the month: after the refusal the bar itself goes back to
    // 2024, and bar, label and calendar agree again.
    QTest::keyClick(form->TrackBar1, Qt::Key_Down);  // 2025 has no 29 February
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(form->TrackBar1->Position(), 2024);
    EXPECT_EQ(form->Calendar1->Year(), 2024);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("2024"));

    // A day that exists in both years settles it: the next move is taken.
    form->Calendar1->setDay(28);
    // The messages were not cleared since the refusal, so a count still at 1 means that this move
    // added none.
    QTest::keyClick(form->TrackBar1, Qt::Key_Down);
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(form->Calendar1->date(), QDate(2025, 2, 28));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("2025"));
}

namespace {

// Where the track bar's thumb is drawn now.
QRect thumbRect(const ui::TrackBar& bar)
{
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.orientation = bar.orientation();
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    opt.tickPosition = bar.tickPosition();
    opt.tickInterval = bar.tickInterval();
    opt.upsideDown = !bar.invertedAppearance();  // QSlider's rule for a vertical bar
    opt.subControls = QStyle::SC_All;
    return bar.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &bar);
}

// The action a held click on the bar repeats; QAbstractSlider keeps it to its subclasses.
QAbstractSlider::SliderAction repeatActionOf(const QAbstractSlider& bar)
{
    struct Peek : QAbstractSlider {
        using QAbstractSlider::repeatAction;
    };
    return (bar.*&Peek::repeatAction)();
}

// Sends one mouse event at once, so a gesture can be put together step by step. A move has no
// button of its own and only reports the held ones; for the release the caller passes no held
// button.
void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Sets the auto-repeat flag explicitly, which is what tells a key held down from one pressed
// several times.
void sendKey(QWidget* w, QEvent::Type type, Qt::Key key, bool autoRepeat)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(w, &event);
}

}  // namespace

// 1980 has a 29 February, the years one step away have none. The report does not block here (it
// is recorded), so the steps the bar would take behind a real message box are taken at once.
TEST_F(DialogTest, ARefusedYearIsOneStepOneReportAndTheYearThatStandsEverywhere)
{
    struct Gesture {
        const char* what;
        std::function<void(ui::TrackBar&)> run;
    };
    const Gesture gestures[] = {
        {"a click on the groove below the thumb, held past the repeat delay",
         [](ui::TrackBar& bar) {
             const QPoint groove(thumbRect(bar).center().x(), bar.height() - 4);
             sendMouse(&bar, QEvent::MouseButtonPress, groove, Qt::LeftButton);
             // Held for as long as the bar repeats the click: a repeat left running steps on.
             testing_support::waitFor([&bar] { return repeatActionOf(bar) == QAbstractSlider::SliderNoAction; });
             sendMouse(&bar, QEvent::MouseButtonRelease, groove, Qt::NoButton);
         }},
        {"a held arrow key",
         [](ui::TrackBar& bar) {
             sendKey(&bar, QEvent::KeyPress, Qt::Key_Down, false);
             for (int i = 0; i < 6; ++i) {
                 sendKey(&bar, QEvent::KeyRelease, Qt::Key_Down, true);
                 sendKey(&bar, QEvent::KeyPress, Qt::Key_Down, true);
             }
             sendKey(&bar, QEvent::KeyRelease, Qt::Key_Down, false);
         }},
        {"a drag of the thumb down the bar",
         [](ui::TrackBar& bar) {
             QPoint at = thumbRect(bar).center();
             sendMouse(&bar, QEvent::MouseButtonPress, at, Qt::LeftButton);
             while (at.y() < bar.height() - 2) {
                 at.ry() += 1;
                 sendMouse(&bar, QEvent::MouseMove, at, Qt::LeftButton);
             }
             sendMouse(&bar, QEvent::MouseButtonRelease, at, Qt::NoButton);
         }},
    };
    for (const Gesture& g : gestures) {
        setDate(*form, 1980, 2, 29);
        form->TrackBar1->setPosition(1980);
        form->Label2->setCaption(QStringLiteral("1980"));
        setTime(*form, "12", "00", "00");
        messages.clear();
        showModal(*form, [&] {
            g.run(*form->TrackBar1);
            EXPECT_EQ(messages.messages().size(), 1u) << g.what;
            EXPECT_EQ(form->TrackBar1->Position(), 1980) << g.what;
            EXPECT_EQ(form->Label2->text(), QStringLiteral("1980")) << g.what;
            EXPECT_EQ(form->Calendar1->date(), QDate(1980, 2, 29)) << g.what;
            form->BitBtn1->click();
        });
        EXPECT_EQ(zeit::decodeDateTime(ChosenDateTime).first, QDate(1980, 2, 29)) << g.what;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("29.02.1980 12:00:00")) << g.what;
        // The bar answers the next move as usual.
        form->Calendar1->setDay(28);
        QTest::keyClick(form->TrackBar1, Qt::Key_Down);
        EXPECT_EQ(form->Calendar1->Year(), 1981) << g.what;
    }
}

TEST_F(DialogTest, TheCaptionShowsTheTimeAFileWillShowAndMarksATimeThatDoesNotExist)
{
    const platform::ZoneRule centralEurope{60, 60, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0}};
    const platform::ZoneRule lordHowe{630, 30, {10, 1, 0, 2, 0}, {4, 1, 0, 2, 0}};  // a jump of half an hour
    struct Case {
        const platform::ZoneRule* zone;
        int year, month, day;
        const char *h, *m, *s, *caption;
    };
    // A time inside the spring gap is moved on by the length of the jump, and the caption names
    // the time typed. In the first zone 02:30 becomes 03:30; in the second, with its jump of 30
    // minutes, 02:15 becomes 02:45. The gap's start, 02:00, does not exist, while its end, 03:00
    // or 02:30, does and is not marked. The even second applies after the move: 02:59:59 shows as
    // 03:59:58.
    const Case cases[] = {
        {&centralEurope, 2024, 5, 17, "14", "07", "59", "17.05.2024 14:07:58"},
        {&centralEurope, 2024, 3, 31, "02", "30", "00", "31.03.2024 03:30:00 (02:30 gibt es nicht)"},
        {&centralEurope, 2024, 3, 31, "02", "00", "00", "31.03.2024 03:00:00 (02:00 gibt es nicht)"},
        {&centralEurope, 2024, 3, 31, "02", "59", "59", "31.03.2024 03:59:58 (02:59 gibt es nicht)"},
        {&centralEurope, 2024, 3, 31, "03", "00", "00", "31.03.2024 03:00:00"},
        {&centralEurope, 2024, 3, 31, "01", "59", "58", "31.03.2024 01:59:58"},
        {&centralEurope, 2024, 10, 27, "02", "30", "00", "27.10.2024 02:30:00"},  // twice: the earlier one, unmarked
        {&lordHowe, 2024, 10, 6, "02", "15", "00", "06.10.2024 02:45:00 (02:15 gibt es nicht)"},
        {&lordHowe, 2024, 10, 6, "02", "30", "00", "06.10.2024 02:30:00"},
    };
    for (const Case& c : cases) {
        platform::overrideTimeZone(*c.zone);
        setDate(*form, c.year, c.month, c.day);
        setTime(*form, c.h, c.m, c.s);
        showModal(*form, [&] { form->BitBtn1->click(); });
        EXPECT_EQ(form->windowTitle().toStdString(), c.caption);
        // The function gives the same text from the chosen value alone, so the caption and any
        // other user of it agree.
        EXPECT_EQ(zeit::stampedTimeText(ChosenDateTime).toStdString(), c.caption);
        // The choice itself stays the time typed; the rule moves it when a file is stamped.
        EXPECT_EQ(zeit::decodeDateTime(ChosenDateTime).second.toString(QStringLiteral("HH:mm:ss")).toStdString(),
                  std::string(c.h) + ":" + c.m + ":" + c.s);
    }
    // The zone override is shared by the process. Passing no rule takes it away for the tests that
    // follow.
    platform::overrideTimeZone(std::nullopt);
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DialogTest, EveryControlHasAnAccessibleNameAndTheCalendarItsDate)
{
    setDate(*form, 1997, 6, 15);
    const std::pair<QWidget*, const char*> names[] = {
        {form->MaskEdit1, "Stunde"},
        {form->MaskEdit2, "Minute"},
        {form->MaskEdit3, "Sekunde"},
        {form->TrackBar1, "Jahr"},
        {form->UpDown1->prevButton(), "vorheriger Monat"},
        {form->UpDown1->nextButton(), "nächster Monat"},
        {form->Calendar1, "Kalender"},
        {form->BitBtn1, "OK"},
        {form->BitBtn2, "Abbrechen"},
    };
    for (const auto& [widget, name] : names) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(name));
    }
    // The calendar is a table: the weekdays as its header, the chosen day its selected cell,
    // and its value the chosen date in full words.
    QAccessibleInterface* calendar = QAccessible::queryAccessibleInterface(form->Calendar1);
    EXPECT_EQ(calendar->role(), QAccessible::Table);
    EXPECT_EQ(calendar->text(QAccessible::Value), QStringLiteral("Sonntag, 15. Juni 1997"));
    QAccessibleTableInterface* table = calendar->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 7);
    EXPECT_EQ(table->columnCount(), 7);
    EXPECT_EQ(calendar->childCount(), 49);
    EXPECT_EQ(table->cellAt(0, 0)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Montag"));
    ASSERT_EQ(table->selectedCells().size(), 1);
    QAccessibleInterface* chosen = table->selectedCells().front();
    EXPECT_EQ(chosen->text(QAccessible::Name), QStringLiteral("15"));
    EXPECT_EQ(chosen->text(QAccessible::Description), QStringLiteral("Sonntag, 15. Juni 1997"));
    EXPECT_TRUE(chosen->state().selected);
    EXPECT_EQ(chosen->parent(), calendar);
    EXPECT_EQ(chosen->tableCellInterface()->columnIndex(), 6);  // weeks begin on Monday
    EXPECT_EQ(chosen->tableCellInterface()->columnHeaderCells().front()->text(QAccessible::Name), QStringLiteral("Sonntag"));
    EXPECT_EQ(table->cellAt(1, 0)->text(QAccessible::Name), QString());  // before the 1st
    form->Calendar1->setDay(16);
    EXPECT_EQ(calendar->text(QAccessible::Value), QStringLiteral("Montag, 16. Juni 1997"));
    EXPECT_EQ(table->selectedCells().front()->text(QAccessible::Name), QStringLiteral("16"));
}

TEST_F(DialogTest, PageKeysInTheCalendarMoveByAMonthAndTheMonthControlsFollow)
{
    setDate(*form, 1997, 1, 31);
    struct Key {
        Qt::Key key;
        QDate date;
    };
    // January has no earlier month in its year, so the first key does nothing. From 31 January the
    // next month takes its last day, the 28th, where setting the month directly would fail. The
    // day is not remembered: March gets the 28th and not the 31st.
    for (const Key& k : {Key{Qt::Key_PageUp, QDate(1997, 1, 31)}, Key{Qt::Key_PageDown, QDate(1997, 2, 28)},
                         Key{Qt::Key_PageDown, QDate(1997, 3, 28)}, Key{Qt::Key_PageUp, QDate(1997, 2, 28)}}) {
        QTest::keyClick(form->Calendar1, k.key);
        EXPECT_EQ(form->Calendar1->date(), k.date) << k.key;
        EXPECT_EQ(form->UpDown1->Position(), k.date.month()) << k.key;
        EXPECT_EQ(form->Label3->text(), TForm1::monthName(k.date.month())) << k.key;
    }
    setDate(*form, 1997, 12, 15);
    QTest::keyClick(form->Calendar1, Qt::Key_PageDown);  // the year stays: that is the bar's
    EXPECT_EQ(form->Calendar1->date(), QDate(1997, 12, 15));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DialogTest, EnterOnAFocusedButtonPressesIt)
{
    // Return is the key for OK elsewhere in the dialog, but a focused button takes it for itself.
    // The focus is on Cancel here, so the chosen value must stay at the 0 set by the fixture.
    const int result = showModal(*form, [&] {
        QApplication::setActiveWindow(form.get());
        form->BitBtn2->setFocus();
        QTest::keyClick(form->BitBtn2, Qt::Key_Return);
    });
    EXPECT_EQ(result, ui::mrCancel);
    EXPECT_EQ(ChosenDateTime, 0);
}

namespace {

// WCAG's contrast ratio of two colours: 1 for the same, 21 for black on white.
double contrast(const QColor& a, const QColor& b)
{
    // Each channel is first turned from its stored value into linear light, then the three are
    // weighted by how bright they look to the eye. The weights add up to 1, so white has luminance
    // 1 and black 0, and their ratio is 1.05 / 0.05 = 21.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

TEST_F(DialogTest, UnderADarkPaletteTheLabelsAndDigitsStandOutFromTheirBackground)
{
    const QPalette before = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    // The fixture's form was made under the old palette. A second form is created after the
    // change, so that it meets the dark colours from its construction on.
    QApplication::setPalette(dark);
    TForm1 f;
    f.FormCreate(&f);
    const QColor window = f.palette().color(QPalette::Window);
    for (ui::Label* label : {f.Label1, f.Label2, f.Label3, f.Label4})
        EXPECT_GE(contrast(label->palette().color(label->foregroundRole()), window), 4.5) << label->text().toStdString();
    for (ui::MaskEdit* edit : {f.MaskEdit1, f.MaskEdit2, f.MaskEdit3})
        EXPECT_GE(contrast(edit->palette().color(QPalette::Text), edit->palette().color(QPalette::Base)), 4.5)
            << edit->accessibleName().toStdString();
    QApplication::setPalette(before);
}

TEST_F(DialogTest, TrackBarReachesEveryYearAFileStampCanHold)
{
    struct Move {
        int year, from;
        Qt::Key key;
    };
    // Each move ends on the year to be checked: 1981 up to 1980, 2005 down to 2006, 2016 a page of
    // ten to 2026, and 2098 down to 2099. The start is set from code and sends no signal, so the
    // calendar and the label can only have the year from the key.
    for (const Move& m : {Move{1980, 1981, Qt::Key_Up}, Move{2006, 2005, Qt::Key_Down}, Move{2026, 2016, Qt::Key_PageDown},
                          Move{2099, 2098, Qt::Key_Down}}) {
        const int year = m.year;
        form->TrackBar1->setPosition(m.from);
        QTest::keyClick(form->TrackBar1, m.key);
        EXPECT_EQ(form->Calendar1->Year(), year);
        EXPECT_EQ(form->Label2->text(), QString::number(year));
    }
}

TEST_F(DialogTest, OkAndCancelShowTheStylesGlyphs)
{
    QIcon ok, cancel;
    // The icons are picked up while the dialog is shown and compared after it has closed.
    showModal(*form, [&] {
        ok = form->BitBtn1->icon();
        cancel = form->BitBtn2->icon();
    });
    // Two QIcon objects cannot be compared directly, so both are drawn at 16 pixels and the images
    // compared.
    const auto image = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    EXPECT_FALSE(ok.isNull());
    EXPECT_FALSE(cancel.isNull());
    EXPECT_EQ(image(ok), image(form->style()->standardIcon(QStyle::SP_DialogOkButton)));
    EXPECT_EQ(image(cancel), image(form->style()->standardIcon(QStyle::SP_DialogCancelButton)));
}

// A date typed into the calendar goes there on Enter, or once the typing rests; the year slider
// and the month follow, and the Enter that ends the date presses no button. Two-digit years 80
// to 99 are 19xx, 00 to 79 20xx; a day and a month alone are this year. Anything else is one
// "Oops" and changes nothing.
TEST_F(DialogTest, ADateTypedIntoTheCalendarSetsDayMonthAndYear)
{
    struct Case {
        const char* typed;
        bool enter;  // else the typing rests
        QDate expected;  // invalid: refused
    };
    const int thisYear = QDate::currentDate().year();
    const Case cases[] = {
        {"15.03.2025", true, QDate(2025, 3, 15)},  {"15.3.25", false, QDate(2025, 3, 15)},
        {"1.12.80", true, QDate(1980, 12, 1)},     {"31.1.79", true, QDate(2079, 1, 31)},
        {"15.03.", true, QDate(thisYear, 3, 15)},   {"7.8", true, QDate(thisYear, 8, 7)},
        {"29.02.2024", true, QDate(2024, 2, 29)},  {"29.02.2023", true, QDate()},
        {"31.04.2025", true, QDate()},              {"1.1.1979", true, QDate()},
        {"1.1.2100", true, QDate()},                {"15", true, QDate()},
        {"15.03.202", true, QDate()},               {"1..2025", true, QDate()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        setDate(*form, 1997, 6, 15);
        form->TrackBar1->setPosition(1997);
        messages.clear();
        bool stillShown = false;
        showModal(*form, [&] {
            form->Calendar1->setFocus();
            QTest::keyClicks(form->Calendar1, QString::fromLatin1(k.typed));
            EXPECT_EQ(form->Calendar1->typedText(), QString::fromLatin1(k.typed));
            if (k.enter)
                QTest::keyClick(form->Calendar1, Qt::Key_Return);
            else
                EXPECT_TRUE(QTest::qWaitFor([&] { return form->Calendar1->typedText().isEmpty(); }, 5000));
            stillShown = form->isVisible();
        });
        EXPECT_TRUE(stillShown);  // OK was not pressed
        EXPECT_EQ(ChosenDateTime, 0);
        EXPECT_TRUE(form->Calendar1->typedText().isEmpty());
        const QDate shown(form->Calendar1->Year(), form->Calendar1->Month(), form->Calendar1->Day());
        if (k.expected.isValid()) {
            EXPECT_EQ(shown, k.expected);
            EXPECT_EQ(form->TrackBar1->Position(), k.expected.year());
            EXPECT_EQ(form->Label2->Caption(), QString::number(k.expected.year()));
            EXPECT_EQ(form->Label3->Caption(), TForm1::monthName(k.expected.month()));
            EXPECT_TRUE(messages.messages().empty());
        } else {
            EXPECT_EQ(shown, QDate(1997, 6, 15));
            EXPECT_EQ(form->TrackBar1->Position(), 1997);
            // One report through the application's error event (the program's says "Oops, Senf
            // im Laufwerk ?").
            EXPECT_EQ(messages.messages().size(), 1u);
        }
    }
    // Backspace takes the last digit back, Esc the whole date, and neither closes the dialog.
    setDate(*form, 1997, 6, 15);
    showModal(*form, [&] {
        form->Calendar1->setFocus();
        QTest::keyClicks(form->Calendar1, QStringLiteral("15.03.2026"));
        QTest::keyClick(form->Calendar1, Qt::Key_Backspace);
        EXPECT_EQ(form->Calendar1->typedText(), QStringLiteral("15.03.202"));
        QTest::keyClick(form->Calendar1, Qt::Key_Escape);
        EXPECT_TRUE(form->Calendar1->typedText().isEmpty());
        EXPECT_TRUE(form->isVisible());
    });
    EXPECT_EQ(form->Calendar1->Day(), 15);
    EXPECT_EQ(form->Calendar1->Month(), 6);
}
