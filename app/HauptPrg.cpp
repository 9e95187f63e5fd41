#include "HauptPrg.h"

#include "Help.h"
#include "InfoFenster.h"
#include "Pictures.h"
#include "StampFile.h"
#include "dirtree/Tdirtree.h"
#include "ui/Application.h"
#include "ui/BalloonHint.h"
#include "ui/BitBtn.h"
#include "ui/DFApp.h"
#include "ui/DirectoryList.h"
#include "ui/DriveBox.h"
#include "ui/EventGuard.h"
#include "ui/FileListBox.h"
#include "ui/Fonts.h"
#include "ui/Image.h"
#include "ui/MessageBox.h"
#include "zeit/Zeit.h"

#include <QCoreApplication>
#include <QFile>
#include <QResizeEvent>

THauptForm* HauptForm = nullptr;

namespace {

// Designed client area: the outer 642 x 421 less a sizeable frame and the caption.
constexpr int kClientWidth = 634;
constexpr int kClientHeight = 394;

ui::BitBtn* makeButton(QWidget* parent, const QString& caption, const QRect& bounds, const QPixmap& glyph,
                       int numGlyphs)
{
    auto* button = new ui::BitBtn(caption, parent);
    button->setGeometry(bounds);
    button->setGlyph(glyph, numGlyphs);
    return button;
}

}  // namespace

THauptForm::THauptForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Stempelix Version 1.5"));
    setFont(ui::designFont());
    setWindowIcon(pictures::programIcon());
    resize(kClientWidth, kClientHeight);
    move(23, 33);

    // Pictures first, so every windowed control lies above them.
    Image1 = new ui::Image(this);
    Image1->setAutoSize(true);
    Image1->setPicture(pictures::exitPicture());
    Image1->move(376, 96);
    Image1->setToolTip(QStringLiteral("Ich beende das Programm"));
    Image1->setCursor(Qt::PointingHandCursor);

    Image2 = new ui::Image(this);
    Image2->setAutoSize(true);
    Image2->setPicture(pictures::logo());
    Image2->move(328, 0);

    ZeitBtn = makeButton(this, QStringLiteral("Zeit und Datum für Dateien ändern"), {376, 216, 201, 33},
                         pictures::glyph(pictures::Glyph::Clock), 2);

    // The drive box and the directory list are state without a window; they link the tree to
    // the file list and keep the process's current directory with it.
    drive = new ui::DriveBox(this);
    dir2 = new ui::DirectoryList(this);

    file1 = new ui::FileListBox(this);
    file1->setGeometry(153, 0, 177, kClientHeight);

    dir = new Tdirtree(this);
    dir->setGeometry(0, 0, 153, kClientHeight);
    dir->setReadOnStart(true);
    dir->SetDirType(dirTypeOf({dtReadonly, dtHidden, dtSystem, dtArchive, dtNormal, dtAll}));
    dir->SetAllowNetwork(true);
    dir->SetGoBelowRecycleBin(true);
    dir->setFastLoad(false);

    BitBtn1 = makeButton(this, QStringLiteral("Ausgewählte Datei ändern"), {376, 256, 201, 33},
                         pictures::glyph(pictures::Glyph::Wristwatch), 2);
    BitBtn2 = makeButton(this, QStringLiteral("Alle Dateien ändern"), {376, 296, 201, 33},
                         pictures::glyph(pictures::Glyph::AlarmClock), 2);
    BitBtn3 = makeButton(this, QStringLiteral("Info"), {376, 336, 97, 33}, pictures::glyph(pictures::Glyph::Info), 1);
    BitBtn4 = makeButton(this, QStringLiteral("Hilfe"), {480, 336, 97, 33}, pictures::glyph(pictures::Glyph::Help), 1);

    // The balloon hints and the application's exception event hold from here to the end.
    DFHint1 = new ui::TDFHint(this);
    DFHint1->Color = QColor(255, 255, 0);
    DFHint1->DefaultWidth = 150;
    DFHint1->Font = ui::designFont();
    DFHint1->HintPause = 800;
    DFHint1->Position = ui::HintPosition::hpAboveRight;
    DFHint1->ShadowDepth = 10;
    DFHint1->setActive(true);
    DFApp1 = new ui::TDFApp(this);
    DFApp1->OnException = [this](QObject* sender, const std::exception& error) { DFApp1Exception(sender, error); };
    DFApp1->setIcon(pictures::programIcon());

    // Links between the controls, once all of them exist.
    drive->setDirList(dir2);
    dir2->setFileList(file1);

    setTabOrder(ZeitBtn, dir);
    setTabOrder(dir, file1);
    setTabOrder(file1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn4);

    ui::connectGuarded(ZeitBtn, &QPushButton::clicked, this, [this] { ZeitBtnClick(ZeitBtn); });
    ui::connectGuarded(dir, &Tdirtree::treeClicked, this, [this] { dirClick(dir); });
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(BitBtn2); });
    ui::connectGuarded(Image1, &ui::Image::clicked, this, [this] { Image1Click(Image1); });
    ui::connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(BitBtn3); });
    ui::connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(BitBtn4); });
}

void THauptForm::resizeEvent(QResizeEvent* event)
{
    // The tree and the file list are aligned to the left edge: they follow the height.
    QWidget::resizeEvent(event);
    dir->resize(dir->width(), height());
    file1->resize(file1->width(), height());
}

void THauptForm::FormCreate(QObject*) {}

void THauptForm::ZeitBtnClick(QObject*)
{
    Form1->ShowModal();
}

void THauptForm::dirClick(QObject*)
{
    // A click while nothing is selected (on empty space right after start) is no choice.
    const std::string directory = dir->GetDirectory();
    if (directory == "?")
        return;
    drive->setDrive(dir->GetDriveLetter());
    dir2->setDirectory(directory);
}

void THauptForm::BitBtn1Click(QObject*)
{
    if (ChosenDateTime == 0)
        Form1->ShowModal();
    // Still nothing chosen (cancelled, or the dialog could not read its time): nothing to stamp.
    if (ChosenDateTime == 0)
        return;
    const int selected = file1->itemIndex();
    if (selected < 0) {
        ui::showMessage(QStringLiteral("Es ist keine Datei ausgewählt !"));
        return;
    }
    StampFile(file1->directoryHandle(), file1->name(selected), ChosenDateTime);
}

void THauptForm::BitBtn2Click(QObject*)
{
    if (ChosenDateTime == 0)
        Form1->ShowModal();
    const double chosen = ChosenDateTime;
    if (chosen == 0)
        return;  // nothing chosen: nothing to stamp, and no message per file
    // Each failure shows its own message; the loop then goes on with the next name.
    const int count = file1->count();
    for (int i = 0; i < count; ++i)
        StampFile(file1->directoryHandle(), file1->name(i), chosen);
}

void THauptForm::Image1Click(QObject*)
{
    close();
}

void THauptForm::BitBtn4Click(QObject*)
{
    const std::string program = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    ui::Application::setHelpFile(help::locateHelpFile(program));
    ui::Application::HelpCommand(3, 0);  // HELP_CONTENTS; the viewer reports a missing file itself
}

void THauptForm::BitBtn3Click(QObject*)
{
    AboutBox->ShowModal();
}

void THauptForm::DFApp1Exception(QObject*, const std::exception&)
{
    ui::showMessage(QStringLiteral("Oops, Senf im Laufwerk ?"));
}
