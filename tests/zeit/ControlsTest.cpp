#include "ui/CalendarGrid.h"
#include "ui/Exceptions.h"
#include "ui/MaskEdit.h"
#include "texts/RegionalSettings.h"
#include "ui/TrackBar.h"
#include "ui/UpDown.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(CalendarGrid, WritesIgnoreOutOfRangeValuesAndFailOnDatesThatDoNotExist)
{
    ui::CalendarGrid cal;
    // Day 1 exists in every month, so the year and month can be set in any order whatever date the
    // grid starts with. The wanted day comes last.
    cal.setDay(1);
    cal.setYear(2026);
    cal.setMonth(1);
    cal.setDay(31);
    // Attached after the set-up, so only the writes that follow are counted.
    QSignalSpy changes(&cal, &ui::CalendarGrid::changed);

    struct Write {
        const char* what;
        std::function<void()> write;
    };
    // Values outside their range and values equal to the present one are both passed over: no
    // error, no changed date and no signal.
    const Write ignored[] = {
        {"year 0", [&] { cal.setYear(0); }},    {"month 0", [&] { cal.setMonth(0); }},
        {"month 13", [&] { cal.setMonth(13); }}, {"day 32", [&] { cal.setDay(32); }},
        {"day 0", [&] { cal.setDay(0); }},       {"same day", [&] { cal.setDay(31); }},
        {"same month", [&] { cal.setMonth(1); }}, {"same year", [&] { cal.setYear(2026); }},
    };
    for (const Write& w : ignored) {
        w.write();
        EXPECT_EQ(cal.date(), QDate(2026, 1, 31)) << w.what;
    }
    EXPECT_EQ(changes.count(), 0);

    try {
        // Month 4 is within range, but together with day 31 it makes no date. This write therefore
        // throws, and it must leave the old date in place and send no signal.
        cal.setMonth(4);
        ADD_FAILURE() << "31 April accepted";
    } catch (const ui::EConvertError& e) {
        EXPECT_STREQ(e.what(), "Ungültiges Argument für Datumskodierung");
    }
    EXPECT_EQ(cal.date(), QDate(2026, 1, 31));
    EXPECT_EQ(changes.count(), 0);

    cal.setDay(29);
    EXPECT_THROW(cal.setMonth(2), ui::EConvertError);  // 2026 is a common year
    EXPECT_EQ(cal.date(), QDate(2026, 1, 29));
}

TEST(CalendarGrid, LeapDayAndGridCells)
{
    texts::RegionalSettings::setCurrent(texts::RegionalSettings::german());
    ui::CalendarGrid cal;
    cal.resize(201, 137);
    cal.setDay(1);
    cal.setYear(2024);
    cal.setMonth(2);
    cal.setDay(29);
    EXPECT_THROW(cal.setYear(2025), ui::EConvertError);
    EXPECT_EQ(cal.date(), QDate(2024, 2, 29));
    cal.setYear(2028);
    EXPECT_EQ(cal.date(), QDate(2028, 2, 29));

    // February 2028 starts on a Tuesday: the first row's Monday cell is empty.
    cal.setYear(2028);
    EXPECT_EQ(cal.dayAtCell(1, 0), 0);
    EXPECT_EQ(cal.dayAtCell(1, 1), 1);
    EXPECT_EQ(cal.cellOfDay(29), QPoint(1, 5));
    QSignalSpy changes(&cal, &ui::CalendarGrid::changed);
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.cellRect(1, 0).center());  // empty cell
    EXPECT_EQ(cal.Day(), 29);
    QTest::mouseClick(&cal, Qt::LeftButton, {}, cal.cellRect(2, 3).center());  // Thursday of week 2
    EXPECT_EQ(cal.Day(), 10);
    QTest::keyClick(&cal, Qt::Key_Up);
    EXPECT_EQ(cal.Day(), 3);
    QTest::keyClick(&cal, Qt::Key_Up);  // would leave the month
    EXPECT_EQ(cal.Day(), 3);
    EXPECT_EQ(changes.count(), 2);
    texts::RegionalSettings::resetToSystem();
}

TEST(CalendarGrid, HeaderNamesComeFromTheRegionalSettingsMondayFirst)
{
    EXPECT_EQ(texts::RegionalSettings::german().shortDayNames,
              QStringList({"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}));
    const texts::RegionalSettings us = texts::RegionalSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.shortDayNames.front(), QStringLiteral("Mon"));
    EXPECT_EQ(texts::RegionalSettings::fromLocale(QLocale::c()).shortDateFormat, QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(texts::RegionalSettings::fromLocale(QLocale::c()).longTimeFormat, QStringLiteral("HH:mm:ss"));
}

TEST(TrackBar, CodeClampsSilentlyAndEveryUserMoveReports)
{
    ui::TrackBar bar(Qt::Vertical);
    bar.setRange(1980, 2099);
    bar.setSingleStep(1);
    bar.setPageStep(10);
    QSignalSpy changes(&bar, &ui::TrackBar::changed);
    // Positions set from code are brought into the range, 2200 to 2099 and 1900 to 1980, and none
    // of them sends the signal.
    bar.setPosition(2200);
    EXPECT_EQ(bar.Position(), 2099);
    bar.setPosition(1900);
    EXPECT_EQ(bar.Position(), 1980);
    bar.setPosition(2026);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(bar.invertedAppearance());  // earliest year at the top

    struct Key {
        Qt::Key key;
        int position;
    };
    int reports = 0;
    // The keys build on each other: from 2026 one down to 2027, one up again, a page of ten to
    // 2036 and back, then the two ends. Each key must add exactly one report.
    for (const Key& k : {Key{Qt::Key_Down, 2027}, Key{Qt::Key_Up, 2026}, Key{Qt::Key_PageDown, 2036},
                         Key{Qt::Key_PageUp, 2026}, Key{Qt::Key_End, 2099}, Key{Qt::Key_Home, 1980}}) {
        QTest::keyClick(&bar, k.key);
        EXPECT_EQ(bar.Position(), k.position) << k.key;
        EXPECT_EQ(changes.count(), ++reports) << k.key;
    }
}

TEST(UpDown, ReportsOnlyChangesAndDoesNotWrap)
{
    ui::UpDown upDown;
    upDown.resize(57, 25);
    upDown.show();
    upDown.setRange(1, 12);
    upDown.setPosition(12);
    QSignalSpy clicks(&upDown, &ui::UpDown::clicked);
    // At the upper limit the button neither wraps round to 1 nor reports a click. The same holds
    // at the lower limit further down.
    upDown.nextButton()->click();
    EXPECT_EQ(upDown.Position(), 12);
    EXPECT_EQ(clicks.count(), 0);
    upDown.prevButton()->click();
    EXPECT_EQ(upDown.Position(), 11);
    ASSERT_EQ(clicks.count(), 1);
    // The signal's first argument says which of the two buttons was pressed.
    EXPECT_EQ(clicks[0][0].value<ui::UDBtnType>(), ui::UDBtnType::btPrev);
    upDown.setPosition(1);
    upDown.prevButton()->click();
    EXPECT_EQ(upDown.Position(), 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_LT(upDown.prevButton()->x(), upDown.nextButton()->x());  // side by side
}

TEST(MaskEdit, PlacesTakeDigitsBlanksAndSignsAndTextGivesUnfilledAsBlanks)
{
    struct Case {
        const char* typed;
        const char* text;
    };
    // A character the mask does not take is skipped without using up a place, so "1x4" gives "14".
    // Input beyond the second place is dropped, and a place left unfilled reads as a blank.
    for (const Case& c : {Case{"9", "9 "}, Case{" 9", " 9"}, Case{"14", "14"}, Case{"1x4", "14"}, Case{"+1", "+1"},
                          Case{"-", "- "}, Case{"", "  "}, Case{"123", "12"}, Case{"ab", "  "}}) {
        ui::MaskEdit edit(2);
        edit.show();
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.Text(), QString::fromLatin1(c.text)) << c.typed;
    }
    ui::MaskEdit edit(2);
    edit.setMaskText(QStringLiteral("47"));
    EXPECT_EQ(edit.text(), QStringLiteral("47"));
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Text(), QStringLiteral("4 "));
    // Text() gives the unfilled place as a blank, while text(), which is what the edit displays,
    // has an underscore there.
    EXPECT_EQ(edit.text(), QStringLiteral("4_"));
    // Unlike typing, setting the text keeps each character's place: the refused x leaves its own
    // place blank and the 5 stays second.
    edit.setMaskText(QStringLiteral("x5"));
    EXPECT_EQ(edit.Text(), QStringLiteral(" 5"));
}

TEST(MaskEdit, AClickSelectsTheWholeEditSoTwoDigitsReplaceIt)
{
    struct Click {
        const char* where;
        int x;  // from the left edge; negative: from the right edge
    };
    for (const Click& c : {Click{"left edge", 2}, Click{"middle", 0}, Click{"right half", -3}}) {
        ui::MaskEdit edit(2);
        edit.resize(33, 32);
        edit.show();
        edit.setMaskText(QStringLiteral("12"));
        // Turns the case into a pixel of the 33 wide edit: 2 stays 2, 0 becomes the middle at 16,
        // and -3 becomes 30.
        const int x = c.x > 0 ? c.x : c.x < 0 ? edit.width() + c.x : edit.width() / 2;
        QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(x, edit.height() / 2));
        QTest::keyClicks(&edit, QStringLiteral("07"));
        EXPECT_EQ(edit.Text(), QStringLiteral("07")) << c.where;
        EXPECT_EQ(edit.text(), QStringLiteral("07")) << c.where;
    }
}

TEST(CalendarGrid, TheChosenDayStaysHighlightedWithoutTheFocus)
{
    ui::CalendarGrid cal;
    cal.resize(201, 137);
    // Day 15 exists in every month, so the month the grid starts with does not matter.
    cal.setDay(15);
    ASSERT_FALSE(cal.hasFocus());
    const QPoint cell = cal.cellOfDay(15);
    // cellOfDay returns the column as x and the row as y, but cellRect takes the row first, hence
    // the swapped order.
    const QRect r = cal.cellRect(cell.y(), cell.x());
    const QImage image = cal.grab().toImage();
    // Looks two pixels in from the cell's corner, to meet the highlight's fill and not the digits.
    EXPECT_EQ(image.pixelColor(r.topLeft() + QPoint(2, 2)), cal.palette().color(QPalette::Highlight));
}
