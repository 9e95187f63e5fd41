#include "FixtureVolumes.h"
#include "ProgramForms.h"
#include "app/Help.h"
#include "app/HauptPrg.h"
#include "app/InfoFenster.h"
#include "ui/Application.h"
#include "ui/BalloonHint.h"
#include "ui/BitBtn.h"
#include "lists/FileListBox.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/MaskEdit.h"
#include "ui/MessageBox.h"
#include "zeit/Zeit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using testing_support::FixtureVolumes;


class InfoHelpErrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = volumes.addDrive('C');
        volumes.install(c);
        app = testing_support::createProgramForms();
        // ChosenDateTime is a global that outlives the forms, so it is cleared before and after
        // each test; otherwise a time left by one test would spoil the checks for 0 in another.
        ChosenDateTime = 0;
    }
    void TearDown() override
    {
        app.reset();
        // The viewer is one shared instance that does not go with the application object. Without
        // this its title, text and visibility would carry over into the next test.
        app::help::HelpViewer::destroy();
        ChosenDateTime = 0;
    }

    FixtureVolumes volumes;
    std::string c;
    std::unique_ptr<ui::Application> app;
};

TEST_F(InfoHelpErrorTest, AnErrorInsideTheDialogGivesExactlyOneFixedMessage)
{
    ui::MessageRecorder recorder;
    Form1->MaskEdit1->setMaskText(QStringLiteral("25"));
    // Queued before ShowModal, because that call blocks until the dialog closes. The test ends
    // without any further click, so OK closes the dialog even when the entry is refused, and
    // ChosenDateTime stays 0.
    QTimer::singleShot(0, [] { Form1->BitBtn1->click(); });
    Form1->ShowModal();
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("Oops, Senf im Laufwerk ?"));
    EXPECT_EQ(recorder.messages()[0].caption, ui::applicationTitle());
    EXPECT_EQ(ChosenDateTime, 0.0);
}

TEST_F(InfoHelpErrorTest, TheFixedMessageIsAPlainBoxOverTheDialog)
{
    QString text, caption;
    int buttons = 0;
    // Starts as an icon the box must not have, so the check for NoIcon can pass only if the box
    // was really read.
    QMessageBox::Icon icon = QMessageBox::Warning;
    Form1->MaskEdit2->setMaskText(QStringLiteral("60"));
    QTimer::singleShot(0, [&] {
        // No recorder here, so a real message box opens and two loops are nested. The outer timer
        // runs in the dialog's loop and queues the inner one before it clicks; the click then
        // blocks in the box's loop, where the inner timer reads the box and presses its button.
        // Queued after the click, it would come too late.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            text = box->text();
            caption = box->windowTitle();
            buttons = static_cast<int>(box->buttons().size());
            icon = box->icon();
            box->buttons().front()->click();
        });
        Form1->BitBtn1->click();
    });
    Form1->ShowModal();
    EXPECT_EQ(text, QStringLiteral("Oops, Senf im Laufwerk ?"));
    EXPECT_EQ(caption, ui::applicationTitle());
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(icon, QMessageBox::NoIcon);
}

TEST(HelpFile, LiesBesideTheProgramWithoutADoubledSeparator)
{
    struct Case {
        const char* program;
        const char* help;
    };
    // Only the file name is replaced, whichever separator stands before it: a slash, a backslash
    // or the colon of a drive. "C:MYPROG.EXE" thus stays relative to the drive's current
    // directory, and a bare name gives a bare help name. A program in the root must not give
    // "//Stempelix.HLP".
    for (const Case& k : {Case{"/usr/local/bin/Stempelix", "/usr/local/bin/Stempelix.HLP"},
                          Case{"/Stempelix", "/Stempelix.HLP"}, Case{"C:\\TOOLS\\MYPROG.EXE", "C:\\TOOLS\\Stempelix.HLP"},
                          Case{"A:\\MYPROG.EXE", "A:\\Stempelix.HLP"}, Case{"C:MYPROG.EXE", "C:Stempelix.HLP"},
                          Case{"Stempelix", "Stempelix.HLP"}})
        EXPECT_EQ(app::help::helpFileFor(k.program), k.help) << k.program;
}

TEST(HelpFile, InstalledLiesInTheDataDirectoryBesideTheProgramsDirectory)
{
    // The order is the search order: beside the program first, then share/stempelix next to the
    // program's directory. For /usr/bin/Stempelix the last directory, bin, is swapped for share,
    // which gives /usr/share/stempelix.
    EXPECT_EQ(app::help::helpFileCandidates("/usr/bin/Stempelix"),
              (std::vector<std::string>{"/usr/bin/Stempelix.HLP", "/usr/share/stempelix/Stempelix.HLP"}));
    EXPECT_EQ(app::help::helpFileCandidates("/opt/st/bin/Stempelix"),
              (std::vector<std::string>{"/opt/st/bin/Stempelix.HLP", "/opt/st/share/stempelix/Stempelix.HLP"}));
}

TEST(HelpFile, IsFoundBesideTheProgramFirstThenInstalledButNeverInTheCurrentDirectory)
{
    FixtureVolumes volumes;
    // The current directory holds a help file of its own that must never be taken.
    const std::string elsewhere = FixtureVolumes::makeDir(volumes.base(), "anderswo");
    FixtureVolumes::makeFile(elsewhere, "Stempelix.HLP");
    // The path is built from a u8string so that its bytes count as UTF-8; a plain std::string
    // would be read in the ANSI code page on Windows.
    std::filesystem::current_path(std::filesystem::path(std::u8string(elsewhere.begin(), elsewhere.end())));

    struct Case {
        const char* name;
        bool beside;
        bool installed;
        const char* expected;  // relative to the prefix
    };
    // With both files present the one beside the program wins. With neither, the result is still
    // the installed place and not an empty string, so the viewer has a path to name in its error
    // page.
    for (const Case& k : {Case{"both", true, true, "bin/Stempelix.HLP"},
                          Case{"only beside (a build tree)", true, false, "bin/Stempelix.HLP"},
                          Case{"only installed", false, true, "share/stempelix/Stempelix.HLP"},
                          Case{"neither: the viewer names the installed place", false, false,
                               "share/stempelix/Stempelix.HLP"}}) {
        // Each case gets a prefix of its own, so a help file made for one case cannot be found by
        // the next.
        const std::string prefix = FixtureVolumes::makeDir(volumes.base(), std::string("prefix ") + k.name);
        const std::string program = FixtureVolumes::makeFile(prefix, "bin/Stempelix");
        if (k.beside)
            FixtureVolumes::makeFile(prefix, "bin/Stempelix.HLP");
        if (k.installed)
            FixtureVolumes::makeFile(prefix, "share/stempelix/Stempelix.HLP");
        EXPECT_EQ(app::help::locateHelpFile(program), prefix + "/" + k.expected) << k.name;
    }
    // A program file without a directory of its own gives no help file at all, not the current one.
    EXPECT_EQ(app::help::locateHelpFile("Stempelix"), "");
    // A relative program path gives nothing even with a directory in it, since what it means
    // depends on the current directory.
    EXPECT_EQ(app::help::locateHelpFile("bin/Stempelix"), "");
}

TEST(HelpFile, IsFoundAndReadInAFolderWhoseNameNoCodePageHolds)
{
    // Cyrillic and an umlaut together fit no ANSI code page: the path must travel as Unicode.
    const auto fsPath = [](const std::string& utf8) { return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())); };
    FixtureVolumes volumes;
    const std::string prefix = FixtureVolumes::makeDir(volumes.base(), "Программы Ärger");
    const std::string program = FixtureVolumes::makeFile(prefix, "bin/Stempelix.exe");
    const std::string beside = FixtureVolumes::makeFile(prefix, "bin/Stempelix.HLP", "<title>Hilfe daneben</title>");
    app::help::HelpViewer viewer;
    // With the file beside the program present, the search must agree with helpFileFor; the title
    // read from the file then proves that it was opened under this name and not merely found.
    EXPECT_EQ(app::help::locateHelpFile(program), app::help::helpFileFor(program));
    EXPECT_TRUE(viewer.showContents(app::help::locateHelpFile(program)));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Hilfe daneben"));

    // With the first place empty the same search must move on to the installed one. The differing
    // titles tell which of the two files the viewer read.
    std::filesystem::remove(fsPath(beside));
    const std::string installed = app::help::helpFileCandidates(program).back();
    std::filesystem::create_directories(fsPath(installed).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the viewer reads it.
    std::ofstream(fsPath(installed)) << "<title>Hilfe installiert</title>";
    EXPECT_TRUE(viewer.showContents(app::help::locateHelpFile(program)));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Hilfe installiert"));
}

TEST_F(InfoHelpErrorTest, HelpShowsTheFileBesideTheProgramAndAMissingOneOnlyInTheViewer)
{
    ui::MessageRecorder recorder;
    HauptForm->BitBtn4->click();
    // The running program is the test itself, so the real help file must lie beside the test's
    // executable for the checks of its text to hold.
    const std::string expected = app::help::helpFileFor(app::help::HelpViewer::runningProgram());
    EXPECT_EQ(ui::Application::HelpFile(), expected);
    app::help::HelpViewer& viewer = app::help::HelpViewer::instance();
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QStringLiteral("Kann Datei nicht ändern !")));
    // A year out of range can no longer be chosen, so the help gives it as no reason.
    EXPECT_FALSE(viewer.browser()->toPlainText().contains(QStringLiteral("außerhalb von 1980 bis 2099")));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Stempelix – Hilfe"));

    // A path that cannot exist: HelpCommand must return false and the viewer must explain the
    // failure in its own window. The recorder, set up before the first click, proves that no
    // message box came in either case.
    ui::Application::setHelpFile(volumes.base() + "/nirgends/Stempelix.HLP");
    EXPECT_FALSE(ui::Application::HelpCommand(3, 0));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QStringLiteral("kann nicht gelesen werden")));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Stempelix – Hilfe nicht gefunden"));
    EXPECT_TRUE(recorder.messages().empty());
}

// Read and closed without the mouse: Esc and Ctrl+W, typed where the focus rests in the text.
TEST_F(InfoHelpErrorTest, EscAndCtrlWCloseTheHelp)
{
    const QKeyCombination keys[] = {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::CTRL | Qt::Key_W)};
    for (const QKeyCombination key : keys) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        HauptForm->BitBtn4->click();
        app::help::HelpViewer& viewer = app::help::HelpViewer::instance();
        ASSERT_TRUE(viewer.isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
        viewer.browser()->setFocus();
        QTest::keyClick(viewer.browser(), key.key(), key.keyboardModifiers());
        EXPECT_FALSE(viewer.isVisible());
    }
    // No key is taken twice: where the desktop's own close key is Ctrl+W as well, two shortcuts
    // on it would both stay silent.
    QList<QKeySequence> taken;
    for (const QShortcut* shortcut : app::help::HelpViewer::instance().findChildren<QShortcut*>()) {
        EXPECT_FALSE(taken.contains(shortcut->key())) << shortcut->key().toString().toStdString();
        taken.push_back(shortcut->key());
    }
    EXPECT_TRUE(taken.contains(QKeySequence(Qt::CTRL | Qt::Key_W)));
}

TEST_F(InfoHelpErrorTest, AMissingHelpNamesThePlaceBesideTheProgramFirstThenTheInstalledPlace)
{
    // An install without its help: neither place holds the file.
    const std::string bin = FixtureVolumes::makeDir(volumes.base(), "bin");
    const std::string program = bin + "/Stempelix";
    const std::string beside = bin + "/Stempelix.HLP";
    const std::string installed = volumes.base() + "/share/stempelix/Stempelix.HLP";
    ASSERT_EQ(app::help::locateHelpFile(program), installed);
    // Both places are named only when the missing file is this program's installed place, because
    // the search has then tried the one beside it first. Any other path was set on purpose and is
    // named alone.
    EXPECT_EQ(app::help::searchedPlaces(installed, program), (std::vector<std::string>{beside, installed}));
    EXPECT_EQ(app::help::searchedPlaces(volumes.base() + "/anderswo.HLP", program),
              std::vector<std::string>{volumes.base() + "/anderswo.HLP"});

    app::help::HelpViewer& viewer = app::help::HelpViewer::instance();
    EXPECT_FALSE(viewer.showContents(installed, program));
    const QString shown = viewer.browser()->toPlainText();
    const qsizetype besideAt = shown.indexOf(QString::fromStdString(beside));
    const qsizetype installedAt = shown.indexOf(QString::fromStdString(installed));
    EXPECT_GE(besideAt, 0) << shown.toStdString();
    // indexOf gives -1 for a missing text. As besideAt is at least 0, a greater installedAt proves
    // both that the second path is shown and that it comes after the first.
    EXPECT_GT(installedAt, besideAt) << shown.toStdString();
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Stempelix – Hilfe nicht gefunden"));
}

TEST_F(InfoHelpErrorTest, InfoIsOneCentredBoxThatEnterAndTheCloseBoxCloseButEscDoesNot)
{
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    struct Showing {
        const char* name;
        std::function<void()> inside;
        int result;
    };
    // Starts as true, so the check at the end fails unless the Esc case really ran and found the
    // box still open.
    bool escapeClosed = true;
    const Showing showings[] = {
        {"Enter", [] { QTest::keyClick(AboutBox, Qt::Key_Return); }, ui::mrOk},
        {"Esc then close box",
         [&] {
             QTest::keyClick(AboutBox, Qt::Key_Escape);
             escapeClosed = !AboutBox->isVisible();
             AboutBox->close();
         },
         ui::mrCancel},
        {"OK button", [] { AboutBox->OKButton->click(); }, ui::mrOk},
    };
    for (const Showing& s : showings) {
        QWidget* shown = nullptr;
        QPoint centre;
        // Runs while the box is open, since the click on BitBtn3 returns only after it closes. The
        // modal widget and the position are therefore noted here and compared afterwards, and
        // s.inside must end the box or the test hangs.
        QTimer::singleShot(0, [&] {
            shown = QApplication::activeModalWidget();
            centre = AboutBox->frameGeometry().center();
            s.inside();
        });
        HauptForm->BitBtn3->click();
        EXPECT_EQ(shown, AboutBox) << s.name;
        // Allows two pixels in all, as halving odd widths and heights rounds the two centres
        // differently.
        EXPECT_LE((centre - screenCentre).manhattanLength(), 2) << s.name;
        EXPECT_EQ(AboutBox->ModalResult(), s.result) << s.name;
        EXPECT_FALSE(AboutBox->isVisible()) << s.name;
    }
    EXPECT_FALSE(escapeClosed);
    EXPECT_EQ(AboutBox->size(), QSize(308, 140));
    EXPECT_EQ(AboutBox->Version->text(), QStringLiteral("Version 1.5"));
    EXPECT_EQ(AboutBox->Version->pos(), QPoint(192, 88));
    EXPECT_EQ(AboutBox->ProgramIcon->geometry(), QRect(0, 0, 300, 100));
    EXPECT_EQ(AboutBox->OKButton->geometry(), QRect(223, 108, 75, 25));
    EXPECT_TRUE(AboutBox->OKButton->icon().isNull());  // shown, and still without a glyph
}

TEST_F(InfoHelpErrorTest, AClickOnTheExitPictureEndsTheProgramAtOnce)
{
    // The click is queued because run blocks. It returns only when the program ends, so a click
    // without effect would show as a test that never finishes.
    QTimer::singleShot(0, [] { QTest::mouseClick(HauptForm->Image1, Qt::LeftButton, {}, QPoint(50, 50)); });
    EXPECT_EQ(app->run(), 0);
}

TEST(BalloonPlacement, AboveRightByPreferenceElseLeftOrBelowAlwaysOnScreen)
{
    const QSize size(200, 80);
    struct Case {
        const char* what;
        QRect screen;
        QPoint pointer;
        QRect window;
        bool above, right;
    };
    const QRect screen(0, 0, 1280, 1024);
    const QRect second(1280, 0, 1024, 768);  // a screen to the right of the first
    // The balloon's lower left corner sits at the pointer if it fits: {600, 500} gives x 600 and y
    // 500 - 80 = 420. At x 1200 it would end at 1400, beyond 1280, so it moves left to 1000; at y
    // 30 it would start at -50, so it hangs below from 30. Ending at exactly 1280 still fits. The
    // second screen starts at x 1280, so its right limit is 1280 + 1024 = 2304.
    const Case cases[] = {
        {"middle", screen, {600, 500}, {600, 420, 200, 80}, true, true},
        {"near the right edge", screen, {1200, 500}, {1000, 420, 200, 80}, true, false},
        {"near the top edge", screen, {600, 30}, {600, 30, 200, 80}, false, true},
        {"top right corner", screen, {1250, 10}, {1050, 10, 200, 80}, false, false},
        {"right edge exactly fits", screen, {1080, 500}, {1080, 420, 200, 80}, true, true},
        {"second screen, left edge", second, {1290, 300}, {1290, 220, 200, 80}, true, true},
        {"second screen, right edge", second, {2290, 300}, {2090, 220, 200, 80}, true, false},
    };
    for (const Case& k : cases) {
        const ui::BalloonPlacement p = ui::placeBalloon(k.pointer, size, k.screen);
        EXPECT_EQ(p.window, k.window) << k.what;
        EXPECT_EQ(p.above, k.above) << k.what;
        EXPECT_EQ(p.right, k.right) << k.what;
        EXPECT_TRUE(k.screen.contains(p.window)) << k.what;
    }
    // A balloon larger than the screen still starts on it.
    const ui::BalloonPlacement huge = ui::placeBalloon({10, 10}, {2000, 2000}, screen);
    EXPECT_EQ(huge.window.topLeft(), QPoint(0, 0));
}

TEST(BalloonHint, TheTextStandsOutFromTheYellowBalloonUnderALightAndADarkPalette)
{
    const QColor yellow(255, 255, 0);
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    for (const QPalette& palette : {light, dark}) {
        const QColor text = ui::balloonTextColour(yellow, palette);
        // Compares grey values from 0 to 255. Yellow has 215 and black 0, a distance of 215. The
        // dark palette's own text, 0xee or 238, lies only 23 away and would fail, while its base
        // colour, 0x2a or 42, lies 173 away and passes.
        EXPECT_GT(std::abs(qGray(text.rgb()) - qGray(yellow.rgb())), 150) << text.name().toStdString();
    }
    EXPECT_EQ(ui::balloonTextColour(yellow, light), QColor(Qt::black));
}

TEST_F(InfoHelpErrorTest, TheExitPictureHintIsAYellowBalloonThatAnyMoveHides)
{
    ui::TDFHint& hint = *HauptForm->DFHint1;
    EXPECT_TRUE(hint.Active());
    EXPECT_EQ(hint.HintPause, 800);
    EXPECT_EQ(hint.Color, QColor(255, 255, 0));
    QWidget* picture = HauptForm->Image1;
    const QPoint inside(100, 50);
    const QPoint global = picture->mapToGlobal(inside);

    // Called directly, without waiting for the 800 ms of HintPause.
    hint.showHintFor(picture, global);
    ASSERT_TRUE(hint.isHintShown());
    EXPECT_EQ(hint.balloon()->text(), QStringLiteral("Ich beende das Programm"));
    EXPECT_FALSE(hint.balloon()->mask().isEmpty());
    EXPECT_LT(hint.balloon()->mask().boundingRect().width() * hint.balloon()->mask().boundingRect().height(),
              hint.balloon()->width() * hint.balloon()->height() + 1);
    EXPECT_FALSE(hint.balloon()->mask().contains(QPoint(hint.balloon()->width() - 1, 0)));  // see-through corner

    // Entering sets up the move tracking; then a one-pixel move hides the balloon.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(picture, &enter);
    hint.showHintFor(picture, global);
    // The first move repeats the point the hint was shown for, the second lies one pixel to the
    // right. The events are sent straight to the picture, so the real mouse pointer plays no part.
    QMouseEvent same(QEvent::MouseMove, QPointF(inside), QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &same);
    QMouseEvent moved(QEvent::MouseMove, QPointF(inside + QPoint(1, 0)), QPointF(global + QPoint(1, 0)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &moved);
    EXPECT_FALSE(hint.isHintShown());

    hint.showHintFor(picture, global);
    // A key press hides the balloon as well, even one such as Shift that types nothing.
    QTest::keyClick(HauptForm, Qt::Key_Shift);
    EXPECT_FALSE(hint.isHintShown());

    // Left alone, the balloon goes after its timeout.
    QApplication::processEvents();
    hint.HideTimeout = 200;
    QElapsedTimer shown;
    // Started before the balloon is shown, so the measured time cannot be shorter than the time it
    // was visible. The lower bound of 190 leaves 10 ms below the timeout of 200, as Qt's coarse
    // timers may fire up to 5 percent early; the wait of 5000 only keeps a failure from hanging.
    shown.start();
    hint.showHintFor(picture, global);
    EXPECT_TRUE(hint.isHintShown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hint.isHintShown(); }, 5000));
    EXPECT_GE(shown.elapsed(), 190);
}

TEST_F(InfoHelpErrorTest, TheBalloonTakesTheExitPicturesHintAndLeavesTheFileListItsOwnToolTip)
{
    FixtureVolumes::makeFile(c, "brief.txt");
    // The file was made after the form had read the directory, so the list must read it again. The
    // check for one entry makes row 0 below valid.
    HauptForm->file1->reread();
    ASSERT_EQ(HauptForm->file1->count(), 1);
    struct Case {
        const char* what;
        QWidget* pane;
        QPoint at;
        bool standardTip;
    };
    // An item view gets its mouse and tool tip events through its viewport, and visualRect is in
    // viewport coordinates too, so the event goes there and not to the list itself.
    QWidget* list = HauptForm->file1->viewport();
    const Case cases[] = {
        {"file list", list, HauptForm->file1->visualRect(HauptForm->file1->model()->index(0, 0)).center(), true},
        {"exit picture", HauptForm->Image1, QPoint(100, 50), false},
    };
    for (const Case& k : cases) {
        // A tip left from the case before would be taken for this one's. hideText may hide it with
        // a delay, hence the wait.
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); });
        QHelpEvent help(QEvent::ToolTip, k.at, k.pane->mapToGlobal(k.at));
        QApplication::sendEvent(k.pane, &help);  // through the balloon's filter, as Qt delivers it
        EXPECT_EQ(QToolTip::isVisible(), k.standardTip) << k.what;
        if (k.standardTip) {
            EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("brief.txt\nGeändert: "))) << k.what;
        }
    }
}
