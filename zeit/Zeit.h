#pragma once
// The date and time dialog and the date-time value it leaves for the stamping commands.

#include "ChosenTime.h"
#include "ui/ModalForm.h"

#include <QDate>
#include <QTime>
#include <utility>

namespace ui {
class BitBtn;
class CalendarGrid;
class Label;
class MaskEdit;
class TrackBar;
class UpDown;
enum class UDBtnType;
}  // namespace ui

// The chosen date and time: days since 30 December 1899, the fraction the time of day, local
// time. It starts as none (0): nothing has been chosen yet. Only the dialog's OK writes it.
extern zeit::ChosenTime ChosenDateTime;

class TForm1 : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    ui::MaskEdit* MaskEdit1;
    ui::MaskEdit* MaskEdit2;
    ui::MaskEdit* MaskEdit3;
    ui::Label* Label1;
    ui::CalendarGrid* Calendar1;
    ui::BitBtn* BitBtn1;
    ui::BitBtn* BitBtn2;
    ui::TrackBar* TrackBar1;
    ui::Label* Label2;
    ui::Label* Label3;
    ui::Label* Label4;
    ui::UpDown* UpDown1;

    void FormCreate(QObject* sender);
    void TrackBar1Change(QObject* sender);
    void BitBtn2Click(QObject* sender);
    void BitBtn1Click(QObject* sender);
    void Calendar1Change(QObject* sender);
    void UpDown1Click(QObject* sender, ui::UDBtnType button);
    // A date typed into the calendar: the calendar, the year slider and the month go there; one
    // outside the years a file can hold throws EConvertError and changes nothing.
    void Calendar1Typed(QObject* sender, const QDate& date);

    // The German name of a month 1..12, empty for any other number.
    static QString monthName(int month);
    // The text OK reads: "15.6.1997 14:30:25" from the controls as they stand.
    QString composedText() const;
    // Makes a date-time value within the dialog's years the chosen time, as OK does: the
    // controls show it (to the second) and the caption tells it. A value outside those years
    // changes nothing and gives false.
    bool chooseDateTime(double value);

private:
    // Shows a date within the dialog's years in the calendar, the year slider and the labels.
    void showDate(const QDate& date);
};

// The one dialog instance, created hidden at start.
extern TForm1* Form1;
