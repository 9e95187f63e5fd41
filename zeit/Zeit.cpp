#include "Zeit.h"

#include "ui/Fonts.h"

double ChosenDateTime = 0;
TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zeiteinstellung"));
    setFont(ui::designFont());
}
