#include "InfoFenster.h"

#include "Pictures.h"
#include "ui/BitBtn.h"
#include "ui/Fonts.h"
#include "ui/Image.h"
#include "ui/Label.h"

#include <QGuiApplication>
#include <QScreen>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : ui::ModalForm(parent)
{
    setWindowTitle(QStringLiteral("Info"));
    setFont(ui::designFont());
    setWindowIcon(app::pictures::programIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(308, 140);

    ProgramIcon = new ui::Image(this);
    ProgramIcon->setAutoSize(true);
    ProgramIcon->setPicture(app::pictures::logo());
    ProgramIcon->move(0, 0);

    Copyright = new ui::Label(QStringLiteral("© 2026 Stempelix-Entwickler"), this);
    Copyright->setBounds({8, 104, 156, 13});

    // Drawn after the logo, over its bottom rows, on the window's own background.
    Version = new ui::Label(QStringLiteral("Version 1.5"), this);
    Version->setBounds({192, 88, 53, 13});
    Version->setAutoFillBackground(true);

    OKButton = new ui::BitBtn(QStringLiteral("OK"), this);
    OKButton->setGeometry(223, 108, 75, 25);
    OKButton->setKind(ui::BitBtnKind::bkOK);
    OKButton->setGlyph(QPixmap());  // the OK button of the Info box carries no glyph
    addButton(OKButton, nullptr);
    OKButton->setFocus();
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // Centred on the screen at every showing.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    ui::ModalForm::showEvent(event);
}
