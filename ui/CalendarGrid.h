#pragma once
// The month calendar: a grid of 7 columns and 7 rows, a header of abbreviated weekday names and
// six rows of day numbers, weeks from Monday. No buttons of its own for month or year. Arrow
// keys, Home and End move within the month; PageUp and PageDown move by a month within the
// year, onto the last day of a shorter month. Its accessible value is its date.

#include <QDate>
#include <QWidget>

namespace ui {

class CalendarGrid : public QWidget {
    Q_OBJECT
public:
    explicit CalendarGrid(QWidget* parent = nullptr);

    int Year() const { return date_.year(); }
    int Month() const { return date_.month(); }
    int Day() const { return date_.day(); }
    const QDate& date() const { return date_; }
    // Each write does nothing for a value below 1, a month above 12, a day beyond the month's
    // length or the value it already has; a date that does not exist throws EConvertError and
    // the date stays. A change redraws the grid and emits changed().
    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);

    // The cell (row 1..6, column 0..6) that shows a day of the current month, and back.
    QPoint cellOfDay(int day) const;
    int dayAtCell(int row, int column) const;
    QRect cellRect(int row, int column) const;
    // The date as the regional settings write it: the calendar's accessible value.
    QString dateText() const;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void changeTo(int year, int month, int day);
    int firstColumn() const;  // column of the 1st of the month

    QDate date_;
};

}  // namespace ui
