#include "InfoFenster.h"

#include "Pictures.h"
#include "ui/Fonts.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Info"));
    setFont(ui::designFont());
    setWindowIcon(pictures::programIcon());
}
