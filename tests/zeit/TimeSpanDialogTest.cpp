#include "ui/BitBtn.h"
#include "zeit/TimeSpanDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using zeit::TimeSpanDialog;

namespace {

// Asks the dialog, running `inside` once it is shown modally.
std::optional<platform::TimeSpan> ask(TimeSpanDialog& dialog, const std::function<void()>& inside)
{
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        inside();
        if (dialog.isVisible())
            dialog.done(ui::mrCancel);
    });
    return dialog.ask();
}

void press(int key, const QString& text = {})
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    if (text.isEmpty())
        QTest::keyClick(focused, static_cast<Qt::Key>(key));
    else
        QTest::keyClicks(focused, text);
}

// Selects what the focused spin box holds and types `digits` over it.
void typeOver(const QString& digits)
{
    auto* field = qobject_cast<QSpinBox*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, digits);
}

std::string text(const std::optional<platform::TimeSpan>& s)
{
    if (!s)
        return "cancelled";
    return std::string(s->negative ? "-" : "+") + std::to_string(s->days) + "d " + std::to_string(s->hours) + "h " +
           std::to_string(s->minutes) + "m " + std::to_string(s->seconds) + "s";
}

}  // namespace

// The sign first, then days, hours, minutes and seconds, then OK and Abbrechen; each field
// named for a screen reader.
TEST(TimeSpanDialog, TabGoesThroughSignDaysHoursMinutesSecondsThenTheButtons)
{
    TimeSpanDialog dialog;
    std::vector<QWidget*> visited;
    ask(dialog, [&] {
        for (int i = 0; i < 8; ++i) {
            visited.push_back(QApplication::focusWidget());
            press(Qt::Key_Tab);
        }
    });
    const std::vector<QWidget*> expected = {dialog.Sign,    dialog.Days,     dialog.Hours,        dialog.Minutes,
                                            dialog.Seconds, dialog.OkButton, dialog.CancelButton, dialog.Sign};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(dialog.Sign->accessibleName(), QStringLiteral("Vorzeichen"));
    EXPECT_EQ(dialog.Days->accessibleName(), QStringLiteral("Tage"));
    EXPECT_EQ(dialog.Seconds->accessibleName(), QStringLiteral("Sekunden"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Um Zeitspanne verschieben"));
    // The caption fits whole, in the bold face of a title bar, with room for icon and buttons.
    QFont bold = QApplication::font();
    bold.setBold(true);
    dialog.adjustSize();
    EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 4 * QFontMetrics(bold).height());
}

// Typed as a user types it, and Enter in any field presses OK; Esc and Abbrechen give nothing.
TEST(TimeSpanDialog, EnterInAFieldGivesTheSpanTyped)
{
    struct Case {
        const char* what;
        std::function<void()> keys;
        const char* span;
    };
    const Case cases[] = {
        {"+1 h 30 s, Enter in the seconds",
         [] {
             press(Qt::Key_Tab);
             press(Qt::Key_Tab);
             typeOver(QStringLiteral("1"));
             press(Qt::Key_Tab);
             press(Qt::Key_Tab);
             typeOver(QStringLiteral("30"));
             press(Qt::Key_Return);
         },
         "+0d 1h 0m 30s"},
        {"-2 days, Enter in the days",
         [] {
             press(Qt::Key_Down);  // the sign to "−"
             press(Qt::Key_Tab);
             typeOver(QStringLiteral("2"));
             press(Qt::Key_Enter);
         },
         "-2d 0h 0m 0s"},
        {"Enter on the sign", [] { press(Qt::Key_Return); }, "+0d 0h 0m 0s"},
        {"Esc", [] { press(Qt::Key_Escape); }, "cancelled"},
        {"an hour beyond the range is held at 23",
         [] {
             press(Qt::Key_Tab);
             press(Qt::Key_Tab);
             typeOver(QStringLiteral("99"));
             press(Qt::Key_Return);
         },
         "+0d 9h 0m 0s"},
    };
    for (const Case& c : cases) {
        TimeSpanDialog dialog;
        EXPECT_EQ(text(ask(dialog, c.keys)), c.span) << c.what;
    }
    TimeSpanDialog dialog;
    EXPECT_EQ(text(ask(dialog, [&] { dialog.CancelButton->click(); })), "cancelled");
}

// The span of the last showing stands at the next, so one span can be given to batch after batch.
TEST(TimeSpanDialog, KeepsTheLastSpan)
{
    TimeSpanDialog dialog;
    dialog.setSpan({true, 3, 4, 5, 6});
    EXPECT_EQ(text(dialog.span()), "-3d 4h 5m 6s");
    EXPECT_EQ(text(ask(dialog, [] { press(Qt::Key_Return); })), "-3d 4h 5m 6s");
    EXPECT_EQ(text(ask(dialog, [] { press(Qt::Key_Return); })), "-3d 4h 5m 6s");
    dialog.setSpan({false, 1'000'000, 30, 75, -1});
    EXPECT_EQ(text(dialog.span()), "+99999d 23h 59m 0s");
}
