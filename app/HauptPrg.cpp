#include "HauptPrg.h"

#include "InfoFenster.h"
#include "Pictures.h"
#include "dirtree/Tdirtree.h"
#include "ui/BitBtn.h"
#include "ui/DirectoryList.h"
#include "ui/DriveBox.h"
#include "ui/EventGuard.h"
#include "ui/FileListBox.h"
#include "ui/Fonts.h"
#include "ui/Image.h"
#include "zeit/Zeit.h"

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
    Form1->exec();
}

void THauptForm::dirClick(QObject*) {}

void THauptForm::BitBtn1Click(QObject*) {}

void THauptForm::BitBtn2Click(QObject*) {}

void THauptForm::Image1Click(QObject*)
{
    close();
}

void THauptForm::BitBtn4Click(QObject*) {}

void THauptForm::BitBtn3Click(QObject*)
{
    AboutBox->exec();
}
