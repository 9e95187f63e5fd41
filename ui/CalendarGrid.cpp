#include "CalendarGrid.h"

#include "EventGuard.h"
#include "Exceptions.h"
#include "texts/RegionalSettings.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLocale>
#include <QPointer>
#include <vector>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

namespace ui {

namespace {

// One cell of the calendar as a screen reader sees it: a weekday's name in the header row, a
// day's number below (its full date as description), or an empty cell.
class AccessibleDayCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    AccessibleDayCell(CalendarGrid* calendar, int row, int column) : calendar_(calendar), row_(row), column_(column) {}

    bool isValid() const override { return !calendar_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return calendar_ ? calendar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(calendar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return row_ == 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QRect rect() const override
    {
        if (!calendar_)
            return {};
        const QRect r = calendar_->cellRect(row_, column_);
        return QRect(calendar_->mapToGlobal(r.topLeft()), r.size());
    }
    void setText(QAccessible::Text, const QString&) override {}
    QString text(QAccessible::Text t) const override
    {
        if (!calendar_)
            return {};
        if (row_ == 0) {
            if (t != QAccessible::Name)
                return {};
            static const char* const days[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
            return QString::fromUtf8(days[column_]);
        }
        const int day = calendar_->dayAtCell(row_, column_);
        if (!day)
            return {};
        if (t == QAccessible::Name)
            return QString::number(day);
        if (t == QAccessible::Description)
            return QLocale(QLocale::German, QLocale::Germany)
                .toString(QDate(calendar_->Year(), calendar_->Month(), day), QStringLiteral("dddd, d. MMMM yyyy"));
        return {};
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!calendar_ || row_ == 0)
            return s;
        const bool day = calendar_->dayAtCell(row_, column_) != 0;
        s.selectable = day;
        s.focusable = day;
        s.selected = day && isSelected();
        s.focused = s.selected && calendar_->hasFocus();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return calendar_ && row_ > 0 && calendar_->cellOfDay(calendar_->Day()) == QPoint(column_, row_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<CalendarGrid> calendar_;
    int row_, column_;
};

// What a screen reader learns of the calendar: a table of seven columns and seven rows, the
// weekdays' names as its header, the chosen day as its selected cell, and as its value the
// chosen date in full words.
class AccessibleCalendar : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit AccessibleCalendar(CalendarGrid* calendar) : QAccessibleWidget(calendar, QAccessible::Table)
    {
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 7; ++column) {
                auto* cell = new AccessibleDayCell(calendar, row, column);
                cells_.push_back(QAccessible::uniqueId(cell));
            }
    }
    ~AccessibleCalendar() override
    {
        for (const QAccessible::Id id : cells_)
            QAccessible::deleteAccessibleInterface(id);
    }

    CalendarGrid* calendar() const { return static_cast<CalendarGrid*>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return calendar()->spokenDateText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return static_cast<int>(cells_.size()); }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < childCount() ? QAccessible::accessibleInterface(cells_[static_cast<std::size_t>(index)]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t i = 0; i < cells_.size(); ++i)
            if (QAccessible::accessibleInterface(cells_[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        return calendar()->hasFocus() ? selectedCell() : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* selectedCell() const
    {
        const QPoint at = calendar()->cellOfDay(calendar()->Day());
        return cellAt(at.y(), at.x());
    }
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        return row >= 0 && row < 7 && column >= 0 && column < 7 ? child(row * 7 + column) : nullptr;
    }
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface*> selectedCells() const override { return {selectedCell()}; }
    QString columnDescription(int column) const override
    {
        QAccessibleInterface* header = cellAt(0, column);
        return header ? header->text(QAccessible::Name) : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 7; }
    int rowCount() const override { return 7; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    std::vector<QAccessible::Id> cells_;  // row by row
};

QList<QAccessibleInterface*> AccessibleDayCell::columnHeaderCells() const
{
    QAccessibleInterface* calendar = parent();
    QAccessibleTableInterface* table = calendar ? calendar->tableInterface() : nullptr;
    if (!table || row_ == 0)
        return {};
    return {table->cellAt(0, column_)};
}

QAccessibleInterface* accessibleCalendarFactory(const QString& className, QObject* object)
{
    // The name is the meta-object's, namespace included, so renaming either means changing this
    // string. Null leaves other classes to the other factories.
    if (className == QLatin1String("ui::CalendarGrid") && object && object->isWidgetType())
        return new AccessibleCalendar(static_cast<CalendarGrid*>(object));
    return nullptr;
}

}  // namespace

CalendarGrid::CalendarGrid(QWidget* parent)
    : QWidget(parent), date_(QDate::currentDate()), typingRest_(new QTimer(this))
{
    typingRest_->setSingleShot(true);
    typingRest_->setInterval(kTypingRestMs);
    connect(typingRest_, &QTimer::timeout, this, [this] { guarded(this, [this] { takeTyped(); }); });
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
    if (!next.isValid() || year > 9999)
        throw EConvertError("Ungültiges Argument für Datumskodierung");
    date_ = next;
    update();
    QAccessibleValueChangeEvent announce(this, spokenDateText());
    QAccessible::updateAccessibility(&announce);
    if (hasFocus() && QAccessible::isActive()) {
        // The chosen day's cell gets the focus, so a screen reader reads it out.
        const QPoint at = cellOfDay(Day());
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(at.y() * 7 + at.x());
        QAccessible::updateAccessibility(&focus);
    }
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
    return texts::RegionalSettings::current().formatDate(date_);
}

QString CalendarGrid::spokenDateText() const
{
    return QLocale(QLocale::German, QLocale::Germany).toString(date_, QStringLiteral("dddd, d. MMMM yyyy"));
}

QDate CalendarGrid::readTypedDate(const QString& text, const QDate& today)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})(?:\\.(\\d{2}|\\d{4})?)?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    int year = today.year();
    if (m.hasCaptured(3)) {
        year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += year >= 80 ? 1900 : 2000;
    }
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

void CalendarGrid::retype(const QString& text)
{
    typed_ = text;
    if (typed_.isEmpty())
        typingRest_->stop();
    else
        typingRest_->start();
    update();
}

void CalendarGrid::takeTyped()
{
    const QString text = typed_;
    retype(QString());
    if (text.isEmpty())
        return;
    const QDate date = readTypedDate(text, QDate::currentDate());
    if (!date.isValid())
        throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum").arg(text).toStdString());
    emit dateTyped(date);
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
    const QStringList& names = texts::RegionalSettings::current().shortDayNames;
    p.setPen(pal.color(QPalette::Mid));
    for (int i = 1; i < 7; ++i) {
        p.drawLine(i * width() / 7, 0, i * width() / 7, height());
        p.drawLine(0, i * height() / 7, width(), i * height() / 7);
    }
    for (int column = 0; column < 7; ++column) {
        const QRect r = cellRect(0, column);
        p.fillRect(r.adjusted(1, 1, 0, 0), pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, column < names.size() ? names[column] : QString());
    }
    // What is being typed stands over the weekday names until it is taken.
    if (!typed_.isEmpty()) {
        const QRect header(0, 0, width(), cellRect(0, 0).height());
        p.fillRect(header, pal.color(QPalette::Base));
        p.setPen(pal.color(QPalette::Highlight));
        p.drawRect(header.adjusted(0, 0, -1, -1));
        p.setPen(pal.color(QPalette::Text));
        p.drawText(header.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Datum: ") + typed_ + QStringLiteral("▏"));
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
    // Typing a date: digits and dots gather; Enter takes them (and presses no button), Backspace
    // takes the last one back, Esc all of them (and closes nothing).
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.'))) {
        if (typed_.size() < 10)
            retype(typed_ + text);
        event->accept();
        return;
    }
    if (!typed_.isEmpty()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            guarded(this, [this] { takeTyped(); });
            event->accept();
            return;
        case Qt::Key_Backspace:
            retype(typed_.left(typed_.size() - 1));
            event->accept();
            return;
        case Qt::Key_Escape:
            retype(QString());
            event->accept();
            return;
        default:
            break;
        }
    }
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
        if (month >= 1 && month <= 12)
            guarded(this, [&] { changeTo(Year(), month, qMin(Day(), QDate(Year(), month, 1).daysInMonth())); });
        return;
    }
    default: QWidget::keyPressEvent(event); return;
    }
    // The selection stays inside the month: empty cells are never selected.
    const int day = Day() + step;
    if (day >= 1 && day <= date_.daysInMonth())
        guarded(this, [&] { setDay(day); });
}

}  // namespace ui
