#pragma once
// The date and time dialog and the date-time value it leaves for the stamping commands.

#include <QDialog>

// The chosen date and time: days since 30 December 1899, the fraction the time of day, local
// time. 0 means that nothing has been chosen yet.
extern double ChosenDateTime;

class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};

// The one dialog instance, created hidden at start.
extern TForm1* Form1;
