#include "ui/BitBtn.h"
#include "ui/CalendarGrid.h"
#include "ui/EventGuard.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"
#include "ui/MessageBox.h"
#include "ui/RegionalSettings.h"
#include "ui/TrackBar.h"
#include "ui/UpDown.h"
#include "zeit/Zeit.h"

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
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &form);
        inside();
        if (form.isVisible())  // a test that forgot to end the showing
            form.done(ui::mrCancel);
    });
    return form.ShowModal();
}

void setTime(TForm1& f, const char* h, const char* m, const char* s)
{
    f.MaskEdit1->setMaskText(QString::fromLatin1(h));
    f.MaskEdit2->setMaskText(QString::fromLatin1(m));
    f.MaskEdit3->setMaskText(QString::fromLatin1(s));
}

void setDate(TForm1& f, int year, int month, int day)
{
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
        ui::RegionalSettings::setCurrent(ui::RegionalSettings::german());
        ChosenDateTime = 0;
        before = QTime::currentTime();
        form = std::make_unique<TForm1>();
        form->FormCreate(form.get());
        after = QTime::currentTime();
    }
    void TearDown() override
    {
        ui::RegionalSettings::resetToSystem();
        ChosenDateTime = 0;
    }

    QTime before, after;
    std::unique_ptr<TForm1> form;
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
    const Case cases[] = {
        {"14", "30", "25", 35596 + (14 * 3600 + 30 * 60 + 25) / 86400.0, "15.06.1997 14:30:25"},
        {"00", "00", "00", 35596, "15.06.1997"},
        {" 9", "05", "03", 35596 + (9 * 3600 + 5 * 60 + 3) / 86400.0, "15.06.1997 09:05:03"},
        {"9 ", "05", "03", 35596 + (9 * 3600 + 5 * 60 + 3) / 86400.0, "15.06.1997 09:05:03"},
        {"1+", "30", "25", 35596 + 3600 / 86400.0, "15.06.1997 01:00:00"},
    };
    for (const Case& c : cases) {
        setDate(*form, 1997, 6, 15);
        setTime(*form, c.h, c.m, c.s);
        const int result = showModal(*form, [&] { QTest::keyClick(form.get(), Qt::Key_Return); });
        EXPECT_EQ(result, ui::mrOk) << c.h;
        EXPECT_NEAR(ChosenDateTime, c.value, 1e-9) << c.h;
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(c.caption)) << c.h;
    }
    EXPECT_NEAR(ChosenDateTime, 35596.0416667, 1e-6);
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
    const auto type = [](const char* text) {
        return [text](ui::MaskEdit& e) { QTest::keyClicks(&e, QString::fromLatin1(text)); };
    };
    const Case cases[] = {
        {"Tab selects, a digit replaces both places", type("5"), "5_", "15.06.1997 14:05:25"},
        {"two digits after Tab", type("47"), "47", "15.06.1997 14:47:25"},
        {"Backspace clears the selection", [](ui::MaskEdit& e) { QTest::keyClick(&e, Qt::Key_Backspace); }, "__",
         nullptr},
        {"Delete clears the selection", [](ui::MaskEdit& e) { QTest::keyClick(&e, Qt::Key_Delete); }, "__",
         nullptr},
        {"paste over the selection",
         [](ui::MaskEdit& e) {
             QApplication::clipboard()->setText(QStringLiteral("7"));
             QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
         },
         "7_", "15.06.1997 14:07:25"},
        {"select all after a click, then a digit",
         [](ui::MaskEdit& e) {
             QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(3, e.height() / 2));
             QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(&e, QStringLiteral("3"));
         },
         "3_", "15.06.1997 14:03:25"},
        {"a selection of the second place only",
         [](ui::MaskEdit& e) {
             QTest::keyClick(&e, Qt::Key_Home);
             QTest::keyClick(&e, Qt::Key_Right);
             QTest::keyClick(&e, Qt::Key_Right, Qt::ShiftModifier);
             QTest::keyClicks(&e, QStringLiteral("9"));
         },
         "29", "15.06.1997 14:29:25"},
        {"a click and two digits overwrite from the click",
         [](ui::MaskEdit& e) {
             e.deselect();
             e.setCursorPosition(0);
             QTest::keyClicks(&e, QStringLiteral("14"));
         },
         "14", "15.06.1997 14:14:25"},
    };
    for (const Case& c : cases) {
        setDate(*form, 1997, 6, 15);
        setTime(*form, "14", "28", "25");
        showModal(*form, [&] {
            QApplication::setActiveWindow(form.get());
            form->MaskEdit1->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), form->MaskEdit2) << c.what;
            EXPECT_EQ(form->MaskEdit2->selectedText(), QStringLiteral("28")) << c.what;
            c.keys(*form->MaskEdit2);
            EXPECT_EQ(form->MaskEdit2->text(), QString::fromLatin1(c.shown)) << c.what;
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
    ui::RegionalSettings::setCurrent(ui::RegionalSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
    setDate(*form, 1997, 6, 15);
    setTime(*form, "14", "30", "25");
    showModal(*form, [&] { form->BitBtn1->click(); });
    EXPECT_NEAR(ChosenDateTime, 35596.604456, 1e-6);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("6/15/1997 2:30:25 PM"));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(DialogTest, OkOnATimeThatDoesNotReadStoresNothingReportsOnceAndCloses)
{
    setDate(*form, 1997, 6, 15);
    setTime(*form, "14", "30", "25");
    showModal(*form, [&] { form->BitBtn1->click(); });
    const double chosen = ChosenDateTime;
    const QString caption = form->windowTitle();

    for (const auto& t : {std::array<const char*, 3>{"25", "00", "00"}, std::array<const char*, 3>{"  ", "30", "25"},
                          std::array<const char*, 3>{"12", "60", "00"}, std::array<const char*, 3>{"+1", "30", "25"}}) {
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
        const QString h = QString::number(++hour);
        const int result = showModal(*form, [&] {
            form->MaskEdit1->setMaskText(h);
            form->Calendar1->setDay(3);
            w.end();
        });
        EXPECT_EQ(result, ui::mrCancel) << w.name;
        EXPECT_EQ(ChosenDateTime, chosen) << w.name;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("15.06.1997 14:30:25")) << w.name;
        // The next showing shows what this one left.
        showModal(*form, [&] {
            EXPECT_EQ(form->MaskEdit1->Text(), h) << w.name;
            EXPECT_EQ(form->Calendar1->date(), QDate(1997, 6, 3)) << w.name;
            form->BitBtn2->click();
        });
        form->Calendar1->setDay(15);
    }
}

TEST_F(DialogTest, RefusedMonthOrYearReportsOnceAndTheControlsDisagree)
{
    setDate(*form, 2024, 1, 31);
    form->UpDown1->setPosition(1);
    form->Calendar1Change(form.get());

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
    QTest::keyClick(form->TrackBar1, Qt::Key_Down);  // 2025 has no 29 February
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(form->TrackBar1->Position(), 2025);
    EXPECT_EQ(form->Calendar1->Year(), 2024);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("2024"));

    // A day that exists in both years settles it: the next move is taken.
    form->Calendar1->setDay(28);
    QTest::keyClick(form->TrackBar1, Qt::Key_Down);
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(form->Calendar1->date(), QDate(2026, 2, 28));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("2026"));
}

TEST_F(DialogTest, TrackBarReachesEveryYearAFileStampCanHold)
{
    struct Move {
        int year, from;
        Qt::Key key;
    };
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
    showModal(*form, [&] {
        ok = form->BitBtn1->icon();
        cancel = form->BitBtn2->icon();
    });
    const auto image = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    EXPECT_FALSE(ok.isNull());
    EXPECT_FALSE(cancel.isNull());
    EXPECT_EQ(image(ok), image(form->style()->standardIcon(QStyle::SP_DialogOkButton)));
    EXPECT_EQ(image(cancel), image(form->style()->standardIcon(QStyle::SP_DialogCancelButton)));
}
