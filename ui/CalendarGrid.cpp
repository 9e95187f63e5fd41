/*
 * Draws one month as a grid and lets the mouse and keys choose a day. The whole state is one date:
 * the cells are computed from it on each use, so there is no table to keep in step. The setters, a
 * click and the keys all end in changeTo, which checks the new date, stores it, repaints, tells
 * accessibility clients and emits changed(). Clicks and keys run it inside the guard, while direct
 * callers of the setters receive its exception.
 */
#include "CalendarGrid.h"

#include "EventGuard.h"
#include "Exceptions.h"
#include "RegionalSettings.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

// What a screen reader learns of the calendar: its name and, as its value, the date.
class AccessibleCalendar : public QAccessibleWidget {
public:
    explicit AccessibleCalendar(CalendarGrid* calendar) : QAccessibleWidget(calendar, QAccessible::Client) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<const CalendarGrid*>(widget())->dateText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleCalendarFactory(const QString& className, QObject* object)
{
    // The name is the meta-object's, namespace included, so renaming either means changing this
    // string. Null leaves other classes to the other factories.
    if (className == QLatin1String("ui::CalendarGrid") && object && object->isWidgetType())
        return new AccessibleCalendar(static_cast<CalendarGrid*>(object));
    return nullptr;
}

}  // namespace

CalendarGrid::CalendarGrid(QWidget* parent) : QWidget(parent), date_(QDate::currentDate())
{
    // The static initialiser runs once, so further calendars do not install the factory again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleCalendarFactory);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void CalendarGrid::changeTo(int year, int month, int day)
{
    const QDate next(year, month, day);
    // Year and month setters keep the day, so they can ask for a date that does not exist: month 2
    // on 31 January, or 2023 on 29 February 2024. The throw comes before date_ is touched.
    if (!next.isValid() || year > 9999)
        throw EConvertError("Ungültiges Argument für Datumskodierung");
    // Stored before the announcements, so that whoever reacts to them already reads the new date.
    date_ = next;
    update();
    QAccessibleValueChangeEvent announce(this, dateText());
    QAccessible::updateAccessibility(&announce);
    emit changed();
}

void CalendarGrid::setYear(int year)
{
    if (year < 1 || year == Year())
        return;
    changeTo(year, Month(), Day());
}

void CalendarGrid::setMonth(int month)
{
    if (month < 1 || month > 12 || month == Month())
        return;
    changeTo(Year(), month, Day());
}

void CalendarGrid::setDay(int day)
{
    if (day < 1 || day > date_.daysInMonth() || day == Day())
        return;
    changeTo(Year(), Month(), day);
}

int CalendarGrid::firstColumn() const
{
    return QDate(Year(), Month(), 1).dayOfWeek() - 1;  // Monday is column 0
}

QPoint CalendarGrid::cellOfDay(int day) const
{
    // The point holds the column in x and the row in y, the reverse of dayAtCell's argument order.
    // In June 2024 the 1st is a Saturday, column 5; day 30 has index 34 and lands in column 6, row
    // 5. The highest index, 36, still fits the six rows.
    const int index = firstColumn() + day - 1;
    return {index % 7, 1 + index / 7};
}

int CalendarGrid::dayAtCell(int row, int column) const
{
    if (row < 1 || row > 6 || column < 0 || column > 6)
        return 0;
    // The inverse of cellOfDay: for June 2024, row 5 and column 6 give 28 + 6 - 5 + 1 = 30, while
    // row 1 and column 4 give 0, an empty cell.
    const int day = (row - 1) * 7 + column - firstColumn() + 1;
    return day >= 1 && day <= date_.daysInMonth() ? day : 0;
}

QString CalendarGrid::dateText() const
{
    return RegionalSettings::current().formatDate(date_);
}

QRect CalendarGrid::cellRect(int row, int column) const
{
    // Each edge is computed from the full width, so neighbours share it and rounding leaves no
    // gap: at width 100 the first column spans 0 to 14 and the last 85 to 100.
    const int x0 = column * width() / 7, x1 = (column + 1) * width() / 7;
    const int y0 = row * height() / 7, y1 = (row + 1) * height() / 7;
    return {x0, y0, x1 - x0, y1 - y0};
}

void CalendarGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QStringList& names = RegionalSettings::current().shortDayNames;
    p.setPen(pal.color(QPalette::Mid));
    for (int i = 1; i < 7; ++i) {
        p.drawLine(i * width() / 7, 0, i * width() / 7, height());
        p.drawLine(0, i * height() / 7, width(), i * height() / 7);
    }
    for (int column = 0; column < 7; ++column) {
        const QRect r = cellRect(0, column);
        // The fill starts one pixel in, leaving the grid line on the cell's left and top edges
        // visible.
        p.fillRect(r.adjusted(1, 1, 0, 0), pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, column < names.size() ? names[column] : QString());
    }
    const QPoint selected = cellOfDay(Day());
    for (int row = 1; row <= 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            const int day = dayAtCell(row, column);
            if (!day)
                continue;
            const QRect r = cellRect(row, column);
            const bool isSelected = selected == QPoint(column, row);
            // The chosen day keeps the highlight without the focus; the focus adds a frame.
            if (isSelected) {
                p.fillRect(r.adjusted(1, 1, 0, 0), pal.color(QPalette::Highlight));
                if (hasFocus()) {
                    p.setPen(QPen(pal.color(QPalette::HighlightedText), 1, Qt::DotLine));
                    p.drawRect(r.adjusted(2, 2, -2, -2));
                }
            }
            // Set anew for each day, since the focus frame leaves its dotted pen behind.
            p.setPen(pal.color(isSelected ? QPalette::HighlightedText : QPalette::Text));
            p.drawText(r, Qt::AlignCenter, QString::number(day));
        }
    }
}

void CalendarGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // qMax avoids a division by zero, and qBound keeps positions outside the widget in the grid. A
    // click on the header gives row 0, for which dayAtCell returns 0.
    const int column = qBound(0, pos.x() * 7 / qMax(1, width()), 6);
    const int row = qBound(0, pos.y() * 7 / qMax(1, height()), 6);
    const int day = dayAtCell(row, column);
    if (day)
        guarded(this, [&] { setDay(day); });
}

void CalendarGrid::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -7; break;
    case Qt::Key_Down: step = 7; break;
    case Qt::Key_Home: step = 1 - Day(); break;
    case Qt::Key_End: step = date_.daysInMonth() - Day(); break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int month = Month() + (event->key() == Qt::Key_PageDown ? 1 : -1);
        // Month and day change in one step: from 31 January, setMonth(2) would throw, while this
        // goes to the last day of February and emits changed() once.
        if (month >= 1 && month <= 12)
            guarded(this, [&] { changeTo(Year(), month, qMin(Day(), QDate(Year(), month, 1).daysInMonth())); });
        return;
    }
    default: QWidget::keyPressEvent(event); return;
    }
    // The selection stays inside the month: empty cells are never selected.
    const int day = Day() + step;
    // Left on the 1st gives day 0 and is ignored.
    if (day >= 1 && day <= date_.daysInMonth())
        guarded(this, [&] { setDay(day); });
}

}  // namespace ui
