#include "FixtureVolumes.h"
#include "ProgramFixture.h"
#include "app/HauptPrg.h"
#include "app/InfoFenster.h"
#include "app/Pictures.h"
#include "dirtree/Tdirtree.h"
#include "ui/Application.h"
#include "ui/BitBtn.h"
#include "lists/DirectoryList.h"
#include "lists/DriveBox.h"
#include "lists/FileListBox.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"
#include "zeit/Zeit.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace dirtree;

using testing_support::FixtureVolumes;


class MainWindowTest : public testing_support::ProgramTest {
protected:
    void SetUp() override
    {
        start = FixtureVolumes::makeDir(c, "Start");
        for (const char* n : {"zebra.txt", "Brief.doc", "anlage.PDF", ".versteckt"})
            FixtureVolumes::makeFile(start, n);
        FixtureVolumes::makeDir(start, "Unterordner");
        startIn(start);
    }

    std::string start;
};

TEST_F(MainWindowTest, EveryControlAtItsDesignedPlace)
{
    THauptForm& f = *HauptForm;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Stempelix Version 1.5"));
    EXPECT_EQ(f.size(), QSize(634, 394));
    EXPECT_EQ(f.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(f.font().pixelSize(), 11);

    struct Control {
        const char* name;
        QWidget* widget;
        QRect bounds;
        // Null marks a control that is not a BitBtn. The loop casts to BitBtn wherever a caption
        // is given, so a caption may stand only on such a row.
        const char* caption;
    };
    const Control controls[] = {
        {"Image1", f.Image1, {376, 96, 200, 109}, nullptr},
        {"Image2", f.Image2, {328, 0, 300, 100}, nullptr},
        {"ZeitBtn", f.ZeitBtn, {376, 216, 201, 33}, "Zeit und Datum für Dateien ändern"},
        {"file1", f.file1, {153, 0, 177, 394}, nullptr},
        {"dir", f.dir, {0, 0, 153, 394}, nullptr},
        {"BitBtn1", f.BitBtn1, {376, 256, 201, 33}, "Ausgewählte Datei ändern"},
        {"BitBtn2", f.BitBtn2, {376, 296, 201, 33}, "Alle Dateien ändern"},
        {"BitBtn3", f.BitBtn3, {376, 336, 97, 33}, "Info"},
        {"BitBtn4", f.BitBtn4, {480, 336, 97, 33}, "Hilfe"},
    };
    for (const Control& k : controls) {
        EXPECT_EQ(k.widget->geometry(), k.bounds) << k.name;
        EXPECT_TRUE(k.widget->isVisible()) << k.name;
        if (k.caption) {
            auto* button = static_cast<ui::BitBtn*>(k.widget);
            EXPECT_EQ(button->text(), QString::fromUtf8(k.caption)) << k.name;
            EXPECT_FALSE(button->icon().isNull()) << k.name;
            // The caption and glyph fit the designed width.
            const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + button->iconSize().width() + 8;
            EXPECT_LE(needed, k.bounds.width()) << k.name;
        }
    }
    EXPECT_EQ(f.Image1->toolTip(), QStringLiteral("Ich beende das Programm"));
    EXPECT_EQ(f.ZeitBtn->iconSize(), QSize(16, 16));   // the left half of a 32 x 16 glyph
    EXPECT_EQ(f.BitBtn4->iconSize(), QSize(20, 20));

    // The tree's settings.
    EXPECT_TRUE(f.dir->ReadOnStart());
    EXPECT_EQ(f.dir->DirType(), dirTypeOf({dtReadonly, dtHidden, dtSystem, dtArchive, dtNormal, dtAll}));
    EXPECT_TRUE(f.dir->AllowNetwork());
    EXPECT_TRUE(f.dir->GoBelowRecycleBin());
    EXPECT_FALSE(f.dir->FastLoad());

    // Pictures lie beneath every windowed control.
    const QObjectList& children = f.children();
    const auto position = [&](QObject* o) { return children.indexOf(o); };
    EXPECT_LT(position(f.Image1), position(f.ZeitBtn));
    EXPECT_LT(position(f.Image2), position(f.file1));
    EXPECT_LT(position(f.file1), position(f.dir));
}

TEST_F(MainWindowTest, TheTreeTheListAndTheExitPictureHaveAccessibleNames)
{
    THauptForm& f = *HauptForm;
    const std::pair<QWidget*, const char*> names[] = {
        {f.dir, "Verzeichnisbaum"}, {f.file1, "Dateiliste"}, {f.Image1, "Programm beenden"}};
    for (const auto& [widget, name] : names) {
        // Asks through Qt's accessibility interface, as a screen reader does, since these three
        // show no caption of their own to be read out.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), name);
    }
}

// DejaVu Sans, all a minimal system has, is wider than the font the window is laid out for.
TEST_F(MainWindowTest, EveryCaptionFitsItsButtonAlsoInTheWiderFallbackFont)
{
    for (const char* family : {"Liberation Sans", "DejaVu Sans"}) {
        QFont font(QString::fromLatin1(family));
        font.setPixelSize(11);
        // QFontInfo tells the font really used. When the family is missing Qt silently takes
        // another, and the widths would then say nothing about the one named.
        if (QFontInfo(font).family() != QString::fromLatin1(family))
            continue;  // not installed here
        HauptForm->setFont(font);
        Form1->setFont(font);
        for (ui::BitBtn* b : {HauptForm->ZeitBtn, HauptForm->BitBtn1, HauptForm->BitBtn2, HauptForm->BitBtn3,
                              HauptForm->BitBtn4, Form1->BitBtn1, Form1->BitBtn2})
            EXPECT_LE(b->sizeHint().width(), b->width()) << family << " " << b->text().toStdString();
        // The label has a larger font of its own than the rest of the dialog, so it is set apart.
        // Its right edge may touch MaskEdit1 but not run under it.
        QFont big = font;
        big.setPixelSize(32);
        Form1->Label1->setFont(big);
        EXPECT_LE(Form1->Label1->x() + Form1->Label1->width(), Form1->MaskEdit1->x()) << family;
    }
}

TEST_F(MainWindowTest, TabOrderAndLeftControlsFollowTheHeight)
{
    THauptForm& f = *HauptForm;
    const std::vector<QWidget*> expected = {f.ZeitBtn, f.dir, f.file1, f.BitBtn1, f.BitBtn2, f.BitBtn3, f.BitBtn4};
    QWidget* w = f.ZeitBtn;
    for (std::size_t i = 1; i < expected.size(); ++i) {
        // The focus chain holds all child widgets, also those the Tab key skips, such as pictures;
        // the loop steps over them to the next real tab stop.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        EXPECT_EQ(w, expected[i]) << i;
    }

    // Only the tree and the file list grow with the window, and only in height: 394 becomes 600
    // while their widths stay 153 and 177. The other controls keep their designed place.
    f.resize(800, 600);
    EXPECT_EQ(f.dir->geometry(), QRect(0, 0, 153, 600));
    EXPECT_EQ(f.file1->geometry(), QRect(153, 0, 177, 600));
    EXPECT_EQ(f.ZeitBtn->geometry(), QRect(376, 216, 201, 33));
    EXPECT_EQ(f.Image1->geometry(), QRect(376, 96, 200, 109));
}

TEST_F(MainWindowTest, StartsWithTheStartDirectoryListedAndTheOtherFormsHidden)
{
    THauptForm& f = *HauptForm;
    EXPECT_EQ(f.file1->directory().bytes(), "C:\\Start");
    EXPECT_EQ(f.dir2->directory().bytes(), "C:\\Start");
    EXPECT_EQ(f.drive->drive(), 'C');
    ASSERT_EQ(f.file1->count(), 3);
    EXPECT_EQ(f.file1->name(0), "anlage.PDF");
    EXPECT_EQ(f.file1->name(1), "Brief.doc");
    EXPECT_EQ(f.file1->name(2), "zebra.txt");
    EXPECT_EQ(f.file1->itemIndex(), -1);
    EXPECT_EQ(std::filesystem::current_path().string(), start);
    // The tree highlights the start directory, opened down to it and in view.
    EXPECT_EQ(f.dir->GetDirectory(), "C:\\START\\");
    EXPECT_EQ(f.dir->GetSpelledDirectory(), "C:\\Start\\");
    EXPECT_TRUE(f.dir->IsExpanded(f.dir->Selected()->Parent()));
    EXPECT_TRUE(f.dir->viewport()->rect().intersects(f.dir->visualRect(f.dir->currentIndex())));

    ASSERT_NE(Form1, nullptr);
    ASSERT_NE(AboutBox, nullptr);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(AboutBox->isVisible());
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Zeiteinstellung"));
    EXPECT_EQ(AboutBox->windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(app->mainForm(), HauptForm);
    EXPECT_FALSE(HauptForm->windowIcon().isNull());
    EXPECT_EQ(HauptForm->windowIcon().pixmap(32, 32).size(), QSize(32, 32));
}

TEST_F(MainWindowTest, ZeitBtnShowsTheDialogModallyAndInfoTheInfoBox)
{
    bool dialogModal = false, infoModal = false;
    // Runs inside the dialog's own loop, after the click below has opened it. The state is noted
    // there and checked later; without reject the click would never return.
    QTimer::singleShot(0, [&] {
        dialogModal = Form1->isVisible() && QApplication::activeModalWidget() == Form1;
        Form1->reject();
    });
    HauptForm->ZeitBtn->click();
    EXPECT_TRUE(dialogModal);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(ChosenDateTime, 0.0);

    QTimer::singleShot(0, [&] {
        infoModal = AboutBox->isVisible() && QApplication::activeModalWidget() == AboutBox;
        AboutBox->reject();
    });
    HauptForm->BitBtn3->click();
    EXPECT_TRUE(infoModal);
}

TEST_F(MainWindowTest, EnterOnAFocusedButtonPressesItAsSpaceDoes)
{
    // The timer is set anew for each key, since it fires once. A key that did not open the box
    // would leave infoShown false.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        bool infoShown = false;
        QTimer::singleShot(0, [&] {
            infoShown = AboutBox->isVisible();
            AboutBox->reject();
        });
        // A widget takes the keyboard focus only in the active window, so the window is activated
        // first.
        QApplication::setActiveWindow(HauptForm);
        HauptForm->BitBtn3->setFocus();
        // Key_Enter is the key on the number pad and arrives with the keypad modifier, so the test
        // sends it the same way.
        QTest::keyClick(HauptForm->BitBtn3, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(infoShown) << key;
    }
}

TEST_F(MainWindowTest, ExitPictureClosesTheMainWindow)
{
    bool closed = false;
    // Queued so that it runs inside run; closing the main window must both hide it and end the
    // loop with exit code 0.
    QTimer::singleShot(0, [&] {
        HauptForm->Image1Click(HauptForm->Image1);
        closed = !HauptForm->isVisible();
    });
    EXPECT_EQ(app->run(), 0);
    EXPECT_TRUE(closed);
}

// The pictures decoded when the program is built hold exactly what their PNGs decode to.
TEST(Pictures, EachIsItsPngDecoded)
{
    using app::pictures::Glyph;
    const std::pair<const char*, QPixmap> cases[] = {
        {"logo", app::pictures::logo()},
        {"exit", app::pictures::exitPicture()},
        {"glyph_zeit", app::pictures::glyph(Glyph::Clock)},
        {"glyph_uhr", app::pictures::glyph(Glyph::Wristwatch)},
        {"glyph_wecker", app::pictures::glyph(Glyph::AlarmClock)},
        {"glyph_info", app::pictures::glyph(Glyph::Info)},
        {"glyph_hilfe", app::pictures::glyph(Glyph::Help)},
        {"stempelix", app::pictures::programIcon().pixmap(32, 32)},
        {"stempelix_16", app::pictures::programIcon().pixmap(16, 16)},
    };
    // Makes the PNG files readable under ":/pictures/". It comes after the table is filled, so the
    // program's own pictures were already made without them.
    testing_support::registerProgramPictures();
    for (const auto& [name, pixmap] : cases) {
        // The PNG goes through a QPixmap too, so both sides have had the same conversion and can
        // be compared pixel by pixel. The names "stempelix" and "stempelix_16" are the 32 and 16
        // pixel sizes of one icon.
        const QImage png = QPixmap(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name))).toImage();
        ASSERT_FALSE(png.isNull()) << name;
        EXPECT_EQ(pixmap.toImage(), png) << name;
    }
}

// At start the tree shows where the start directory hangs: its parent and the siblings before it
// in view above it, the parent's column not scrolled off sideways; a click moves nothing sideways.
TEST(MainWindowStart, TheTreeShowsTheStartDirectorysParentAndEarlierSiblings)
{
    testing_support::ProgramFixture program;
    const std::string& c = program.c;
    const std::string parent = FixtureVolumes::makeDir(c, "Archiv_der_Fotografien/Jahrgang_zweitausendvierundzwanzig");
    for (int i = 0; i < 8; ++i)
        FixtureVolumes::makeDir(parent, "Album_" + std::to_string(10 + i));
    for (int i = 0; i < 20; ++i)
        FixtureVolumes::makeDir(parent, "Zwischenablage_" + std::to_string(10 + i));
    const std::string start = FixtureVolumes::makeDir(parent, "Zuletzt_bearbeitete_Aufnahmen_im_Sommer");
    FixtureVolumes::makeFile(start, "bild.jpg");
    program.startIn(start);
    THauptForm& f = *HauptForm;
    QApplication::processEvents();
    Tdirtree& tree = *f.dir;
    ASSERT_EQ(tree.GetSpelledDirectory(), "C:\\Archiv_der_Fotografien\\Jahrgang_zweitausendvierundzwanzig\\"
                                          "Zuletzt_bearbeitete_Aufnahmen_im_Sommer\\");
    const QRect pane = tree.viewport()->rect();
    const QRect selected = tree.visualRect(tree.currentIndex());
    TTreeNode* node = tree.Selected();
    const QRect up = tree.visualRect(tree.Items()->indexOf(node->Parent()));
    const QRect before = tree.visualRect(tree.Items()->indexOf(node->Parent()->getFirstChild()->getNextSibling()));
    // In the middle of the height, with rows above and below it.
    EXPECT_NEAR(selected.center().y(), pane.center().y(), selected.height());
    EXPECT_TRUE(pane.contains(QPoint(std::max(selected.left(), 0), selected.center().y())));
    // The parent's row and the first sibling's in view above it; the parent's column (the node's
    // own branch step, where the parent's line runs) not scrolled off sideways.
    EXPECT_TRUE(pane.contains(QPoint(pane.width() / 2, up.center().y())));
    EXPECT_TRUE(pane.contains(QPoint(pane.width() / 2, before.center().y())));
    EXPECT_GE(up.left(), 0);
    EXPECT_GE(selected.left() - tree.indentation(), 0);
    EXPECT_LT(selected.left() + 40, pane.width());

    // A click on the highlighted node and one on a sibling leave the sideways scroll alone.
    const int sideways = tree.horizontalScrollBar()->value();
    for (const QModelIndex& index : {tree.currentIndex(), tree.indexAbove(tree.currentIndex())}) {
        const QRect r = tree.visualRect(index);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(std::max(r.left(), 0) + 20, r.center().y()));
        QApplication::processEvents();
        EXPECT_EQ(tree.horizontalScrollBar()->value(), sideways);
    }
}

// The focus shows on the current row of the tree and of the list: a frame that is there while
// the view has the focus and gone when it leaves.
TEST_F(MainWindowTest, TheKeyboardFocusShowsOnTheTreesAndTheListsCurrentRow)
{
    THauptForm& f = *HauptForm;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.file1->setItemIndex(1);
    const auto rowImage = [](QAbstractItemView* view) {
        const QRect r = view->visualRect(view->currentIndex());
        return view->viewport()->grab(QRect(0, r.top(), view->viewport()->width(), r.height())).toImage();
    };
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{f.dir, f.file1}) {
        SCOPED_TRACE(view->accessibleName().toStdString());
        ASSERT_TRUE(view->currentIndex().isValid());
        f.ZeitBtn->setFocus();
        QApplication::processEvents();
        const QImage without = rowImage(view);
        view->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(view->hasFocus());
        const QImage with = rowImage(view);
        EXPECT_NE(with, without);
    }
}
