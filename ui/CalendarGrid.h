#pragma once
// The month calendar: a grid of 7 columns and 7 rows, a header of abbreviated weekday names and
// six rows of day numbers, weeks from Monday. No buttons of its own for month or year. Arrow
// keys, Home and End move within the month; PageUp and PageDown move by a month within the
// year, onto the last day of a shorter month. A date can be typed ("15.03.2025", "15.3.25",
// "15.03." for this year): it is taken on Enter or once the typing rests for a second. Its
// accessible value is its date.

#include <QDate>
#include <QString>
#include <QWidget>

class QTimer;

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
    // The date as the regional settings write it.
    QString dateText() const;
    // The date in full words, as a screen reader says it: "Freitag, 15. März 2025".
    QString spokenDateText() const;

    // What is being typed, empty while nothing is; how long the typing must rest to be taken.
    const QString& typedText() const { return typed_; }
    static constexpr int kTypingRestMs = 1000;
    // A typed date: day, month and year with "." between them ("15.03.2025", "15.3.25"), or day
    // and month alone ("15.03.", "15.3") for the year of `today`. Two-digit years 80 to 99 are
    // 19xx, 00 to 79 20xx. Anything else, and a date that does not exist, gives an invalid date.
    static QDate readTypedDate(const QString& text, const QDate& today);

signals:
    void changed();
    // A date was typed and taken: its owner decides whether the calendar goes there. A text that
    // is no date throws EConvertError in the event guard instead.
    void dateTyped(const QDate& date);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Takes what was typed: dateTyped, or EConvertError; the typing is over either way.
    void takeTyped();
    void retype(const QString& text);
    void changeTo(int year, int month, int day);
    int firstColumn() const;  // column of the 1st of the month

    QDate date_;
    QString typed_;
    QTimer* typingRest_;
};

}  // namespace ui
