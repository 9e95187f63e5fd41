#include "HauptPrg.h"

#include "CommandRun.h"
#include "DiskFollower.h"
#include "FileDrop.h"
#include "Help.h"
#include "InfoFenster.h"
#include "Pictures.h"
#include "StampTexts.h"
#include "dirtree/Tdirtree.h"
#include "ui/Application.h"
#include "ui/BalloonHint.h"
#include "ui/BitBtn.h"
#include "ui/DFApp.h"
#include "lists/DirectoryList.h"
#include "lists/DriveBox.h"
#include "ui/EventGuard.h"
#include "lists/FileListBox.h"
#include "ui/Fonts.h"
#include "ui/Exceptions.h"
#include "ui/Image.h"
#include "ui/MessageBox.h"
#include "RefreshSchedule.h"
#include "ui/StatusLine.h"
#include "platform/FileSystem.h"
#include "platform/PathForm.h"
#include "zeit/StampedTime.h"
#include "zeit/Zeit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <cerrno>

using namespace app;
using dirtree::Tdirtree;

THauptForm* HauptForm = nullptr;

namespace {

// Designed client area: the outer 642 x 421 less a sizeable frame and the caption.
constexpr int kClientWidth = 634;
constexpr int kClientHeight = 394;

// The status line fills the free strip below "Info" and "Hilfe", from the file list to the
// window's right edge (which it follows), so that "5 Dateien geändert, 1 nicht geändert – Strg+Z
// nimmt zurück" fits in the designed font.
constexpr int kStatusLeft = 332;
constexpr int kStatusTop = 373;
constexpr int kStatusHeight = 18;
constexpr int kStatusRightMargin = 2;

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
    Image1->setAccessibleName(QStringLiteral("Programm beenden"));

    Image2 = new ui::Image(this);
    Image2->setAutoSize(true);
    Image2->setPicture(pictures::logo());
    Image2->move(328, 0);

    ZeitBtn = makeButton(this, QStringLiteral("Zeit und Datum für Dateien ändern"), {376, 216, 201, 33},
                         pictures::glyph(pictures::Glyph::Clock), 2);

    file1 = new lists::FileListBox(this);
    file1->setGeometry(153, 0, 177, kClientHeight);
    file1->setAccessibleName(QStringLiteral("Dateiliste"));
    // The drive box and the directory list are state without a window; they link the tree to
    // the file list, which owns the listed directory, and keep the process's current directory
    // with it.
    dir2 = new lists::DirectoryList(*file1, this);
    drive = new lists::DriveBox(*dir2, this);

    dir = new Tdirtree(this);
    dir->setAccessibleName(QStringLiteral("Verzeichnisbaum"));
    dir->setGeometry(0, 0, 153, kClientHeight);
    dir->setReadOnStart(true);
    dir->SetDirType(dirtree::dirTypeOf(
        {dirtree::dtReadonly, dirtree::dtHidden, dirtree::dtSystem, dirtree::dtArchive, dirtree::dtNormal, dirtree::dtAll}));
    dir->SetAllowNetwork(true);
    dir->SetGoBelowRecycleBin(true);
    dir->setFastLoad(false);
    dir->setProbeByLinkCount(true);
    // Captions are the names on disk: editing one in place would show a name that is not there.
    dir->setReadonly(true);
    // At start the file list's reading of the start folder tells the tree its subdirectories,
    // so that folder is read once before the first frame.
    startReading_ = connect(file1, &lists::FileListBox::listedDirectoryChanged, this, [this] {
        disconnect(startReading_);
        dir->TakeSubdirectories(file1->directory(), file1->subdirectories());
    });

    BitBtn1 = makeButton(this, QStringLiteral("Ausgewählte Datei ändern"), {376, 256, 201, 33},
                         pictures::glyph(pictures::Glyph::Wristwatch), 2);
    BitBtn2 = makeButton(this, QStringLiteral("Alle Dateien ändern"), {376, 296, 201, 33},
                         pictures::glyph(pictures::Glyph::AlarmClock), 2);
    BitBtn3 = makeButton(this, QStringLiteral("Info"), {376, 336, 97, 33}, pictures::glyph(pictures::Glyph::Info), 1);
    BitBtn4 = makeButton(this, QStringLiteral("Hilfe"), {480, 336, 97, 33}, pictures::glyph(pictures::Glyph::Help), 1);

    Status = new ui::StatusLine(this);
    Status->setGeometry(kStatusLeft, kStatusTop, kClientWidth - kStatusLeft - kStatusRightMargin, kStatusHeight);
    ShowStatus();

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

    setTabOrder(ZeitBtn, dir);
    setTabOrder(dir, file1);
    setTabOrder(file1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn4);

    ui::connectGuarded(ZeitBtn, &QPushButton::clicked, this, [this] { ZeitBtnClick(ZeitBtn); });
    connect(dir, &Tdirtree::treeClicked, this,
            [this](dirtree::TTreeNode* node) { ui::guarded(dir, [&] { dirClick(dir, node); }); });
    // The lists follow the keyboard too: at once on Enter, else once the keys rest, and before
    // the focus leaves the tree.
    pendingMove_ = new QTimer(this);
    pendingMove_->setSingleShot(true);
    pendingMove_->setInterval(kKeyboardMoveDelayMs);
    ui::connectGuarded(pendingMove_, &QTimer::timeout, this, [this] { dirClick(dir, dir->Selected()); });
    ui::connectGuarded(dir, &Tdirtree::keyboardMovedSelection, this, [this] { pendingMove_->start(); });
    ui::connectGuarded(dir, &Tdirtree::returnPressed, this, [this] { dirClick(dir, dir->Selected()); });
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old == dir)
            ui::guarded(dir, [this] { CarryOutPendingMove(); });
    });
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(BitBtn2); });
    ui::connectGuarded(Image1, &ui::Image::clicked, this, [this] { Image1Click(Image1); });
    ui::connectGuarded(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(BitBtn3); });
    ui::connectGuarded(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(BitBtn4); });

    // The file list's menu: what the buttons do, the subfolders, then the time sources.
    FileMenu = new QMenu(this);
    FileMenu->setAccessibleName(QStringLiteral("Dateiliste"));
    const auto addCommand = [this](const QString& text, std::function<void()> command) {
        QAction* action = FileMenu->addAction(text);
        ui::connectGuarded(action, &QAction::triggered, this, std::move(command));
    };
    addCommand(QStringLiteral("&Ausgewählte Dateien ändern"), [this] { BitBtn1Click(FileMenu); });
    addCommand(QStringLiteral("A&lle Dateien ändern"), [this] { BitBtn2Click(FileMenu); });
    addCommand(QStringLiteral("Alle Dateien einschließlich &Unterordner ändern…"), [this] { SubfoldersClick(FileMenu); });
    FileMenu->addSeparator();
    addCommand(QStringLiteral("&Zeit dieser Datei übernehmen"), [this] { TakeTimeOfFile(); });
#ifdef STEMPELIX_HAVE_CAPTURE_DATE  // absent where the build has no exiv2
    addCommand(QStringLiteral("Au&fnahmedatum verwenden"), [this] { UseCaptureDates(); });
#endif
    addCommand(QStringLiteral("Datum aus dem &Namen"), [this] { UseNameDates(); });
    addCommand(QStringLiteral("Um Zeitspanne &verschieben…"), [this] { ShiftByTimeSpan(); });
    addCommand(QStringLiteral("Zeit&folge…"), [this] { StampTimeSequence(); });
    FileMenu->addSeparator();
    ShowTimesItem = FileMenu->addAction(QStringLiteral("&Zeiten anzeigen"));
    ShowTimesItem->setCheckable(true);
    ui::connectGuarded(ShowTimesItem, &QAction::toggled, this, [this] { ShowTimes(ShowTimesItem->isChecked()); });
    file1->setContextMenu(FileMenu);

    undoKey_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    ui::connectGuarded(undoKey_, &QShortcut::activated, this, [this] { UndoLastStamp(); });

    // The tree and the list follow the disk; F5 reads them again where no notice comes.
    follower_ = new DiskFollower(*dir, *dir2, *file1, [this] { HighlightListedDirectory(); }, this);
    dir->OnExpanded = [this](QObject*, dirtree::TTreeNode*) { follower_->watchShown(); };
    connect(follower_, &DiskFollower::pollingChanged, this, [this](bool polling) {
        status_.setPolling(polling);
        ShowStatus();
    });
    refreshKey_ = new QShortcut(QKeySequence(Qt::Key_F5), this);
    ui::connectGuarded(refreshKey_, &QShortcut::activated, this, [this] { follower_->refreshAll(); });

    drops_ = new FileDrop(*this, {dir->viewport(), file1->viewport()});

    // The time column looks again once a command has changed files; while it reads every time
    // for a sort, the follower waits.
    file1->setReadHold([schedule = &follower_->schedule()] {
        return std::make_shared<RefreshSchedule::Hold>(*schedule);
    });
    connect(&follower_->schedule(), &RefreshSchedule::holdsEnded, file1,
            [this] { ui::guarded(file1, [this] { file1->timesMayHaveChanged(); }); });
    SetUpColumns();
}

THauptForm::~THauptForm()
{
    // The controls go after this part of the window: their focus changes must not reach it.
    disconnect(focusWatch_);
}

void THauptForm::resizeEvent(QResizeEvent* event)
{
    // The tree and the file list are aligned to the left edge: they follow the height and keep
    // their widths.
    QWidget::resizeEvent(event);
    LayOutColumns();
}

void THauptForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    // The lists show the start directory; the tree, whose roots its own first show built, now
    // highlights it too, opened down to it and scrolled into view.
    ui::guarded(this, [this] {
        // Of case twins the very directory the program started in, or none.
        HighlightListedDirectory();
        disconnect(startReading_);
        dir->TakeSubdirectories({}, {});
        follower_->watchShown();
    });
}

void THauptForm::FormCreate(QObject*) {}

void THauptForm::ZeitBtnClick(QObject*)
{
    ChooseTime();
}

QString THauptForm::nothingChosenText()
{
    return QStringLiteral("Noch keine Zeit gewählt – Rechtsklick in die Liste: weitere Befehle");
}

void THauptForm::ChooseTime()
{
    const double before = ChosenDateTime;
    const int result = Form1->ShowModal();
    // A confirmed choice shows, also the same time again; a cancelled one leaves the line alone.
    if (!ChosenDateTime.isNone() && (result == ui::mrOk || ChosenDateTime != before))
        ShowChosenTime();
}

void THauptForm::ShowChosenTime()
{
    status_.setChoice(QStringLiteral("Zeit: ") + zeit::stampedTimeText(ChosenDateTime));
    ShowStatus();
}

void THauptForm::ShowOutcome(const QString& outcome, bool namesItsUndo)
{
    // What the next Ctrl+Z would take back, unless the outcome says so itself.
    if (!outcome.isEmpty() && !namesItsUndo && !undo_.isEmpty())
        status_.setOutcome(outcome + QStringLiteral(" – ") +
                           undoHintText(undo_.newestFiles(), QString::fromStdString(undo_.newestLabel())));
    else
        status_.setOutcome(outcome);
    ShowStatus();
}

void THauptForm::ShowStatus()
{
    Status->setFullText(status_.text());
}

void THauptForm::dirClick(QObject*, dirtree::TTreeNode* node)
{
    pendingMove_->stop();
    // A click while nothing is selected is no choice.
    if (!node || !node->Data())
        return;
    const platform::NodeSpelling spelled = node->Data()->Spelling;
    try {
        // A node stands for the very directory it was listed from: when that is gone, a case
        // twin of it is not taken instead. The directory list shows the drive box its drive, so
        // a directory on another drive is opened, entered and listed once, as on the same drive.
        const bool moved = dir2->setDirectory(spelled);
        // A click on the directory the list shows reads what the window shows again.
        if (!moved)
            follower_->refreshAll();
    } catch (...) {
        HighlightListedDirectory();
        follower_->watchShown();
        throw;
    }
    follower_->watchShown();
}

void THauptForm::CarryOutPendingMove()
{
    if (pendingMove_->isActive())
        dirClick(dir, dir->Selected());
}

void THauptForm::HighlightListedDirectory()
{
    const platform::NodeSpelling listed = platform::nodeSpellingOf(file1->directory());
    dir->SetDirectory(listed.bytes());
    if (!dir->Highlights(listed))
        dir->ClearSelected();
}

std::optional<double> THauptForm::ensureChosenTime()
{
    if (ChosenDateTime.isNone())
        ChooseTime();
    return ChosenDateTime.chosen();
}

void THauptForm::BitBtn1Click(QObject*)
{
    CarryOutPendingMove();
    const std::optional<double> chosen = ensureChosenTime();
    if (!chosen)
        return;
    const std::vector<int> selected = ChosenRows();
    if (selected.empty())
        return;
    // The chosen time becomes an instant once, for every file; several files are stamped in list
    // order, each failure with the choices that "Alle Dateien ändern" offers.
    const std::optional<platform::StampTimes> times = stamping::chosenStampTimes(*chosen);
    StampRows(selected, [&times](const stamping::CommandFile&) { return stamping::ListedFileTimes{times}; },
              QStringLiteral("geändert"));
}

void THauptForm::BitBtn2Click(QObject*)
{
    CarryOutPendingMove();
    const std::optional<double> chosen = ensureChosenTime();
    if (!chosen)
        return;  // nothing chosen: nothing to stamp, and no message per file
    std::vector<int> rows(static_cast<std::size_t>(file1->count()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<int>(i);
    // The chosen time becomes an instant once, for every file.
    const std::optional<platform::StampTimes> times = stamping::chosenStampTimes(*chosen);
    StampRows(rows, [&times](const stamping::CommandFile&) { return stamping::ListedFileTimes{times}; },
              QStringLiteral("geändert"));
}

void THauptForm::StampRows(const std::vector<int>& rows, const stamping::TimesFor& timesFor, const QString& changed,
                           const QString& withoutDate, const QString& withoutDateHeadline)
{
    // The command's own copy of the names it stamps, in the order of the rows.
    stamping::NamedFiles files(file1->directoryHandle());
    files.reserve(rows.size());
    for (const int row : rows)
        files.add(file1->name(row), file1->identity(row));
    const stamping::StampOutcome outcome = RunStampCommand(
        files, rows.size() == 1 ? Asking::OkOnly : Asking::OkSkipAllOrCancel, timesFor, changed, withoutDate);
    if (const QString left = leftAloneMessage(outcome, withoutDateHeadline); !left.isEmpty())
        ui::showMessage(left);
}

stamping::StampOutcome THauptForm::RunStampCommand(const stamping::CommandFiles& files, Asking ask,
                                                   const stamping::TimesFor& timesFor, const QString& changed,
                                                   const QString& withoutDate,
                                                   const std::function<AfterFiles(stamping::StampUndo& record)>& afterFiles)
{
    AfterFiles after;
    // Each failure shows its own message: "OK" goes on with the next name, "Alle überspringen"
    // goes on and asks no more, "Abbrechen" stamps none of the rest.
    stamping::StampOutcome outcome;
    {
        // The list stays as it is until the last name is done, also while a message waits.
        CommandRun run(this, CommandRun::Kind::Stamping, files.count(), follower_->schedule());
        stamping::CommandHooks hooks;
        hooks.beforeFile = [&run](std::size_t done) { return run.beforeFile(done); };
        hooks.ask = [&run, ask](const stamping::RefusedFile& file) {
            const QString text = refusedFileMessage(file);
            stamping::Answer answer = stamping::Answer::Ok;
            if (ask == Asking::OkOnly) {
                ui::showMessage(text);
            } else {
                const ui::MessageAnswer given = ui::showMessageOkSkipAllCancel(text);
                answer = given == ui::MessageAnswer::Ok        ? stamping::Answer::Ok
                         : given == ui::MessageAnswer::SkipAll ? stamping::Answer::SkipAll
                                                               : stamping::Answer::Cancel;
            }
            run.waitedForUser();
            return answer;
        };
        stamping::StampUndo record;
        outcome = stamping::StampCommand(files, timesFor).run(record, hooks);
        if (afterFiles && outcome.notTried == 0)
            after = afterFiles(record);
        undo_.push(std::move(record), changed.toStdString());
    }
    QString text = statusText(outcome, changed, withoutDate);
    if (!after.clause.isEmpty()) {
        // The clause goes before what Ctrl+Z does, which then holds for the folders too.
        const QString undoable = QStringLiteral(" – Strg+Z nimmt zurück");
        if (text.endsWith(undoable))
            text.chop(undoable.size());
        text += QStringLiteral(", ") + after.clause;
        if (outcome.changed > 0 || after.changed)
            text += undoable;
    }
    ShowOutcome(text, outcome.changed > 0 || after.changed);
    if (outcome.skippedAll)
        ui::showMessage(skippedMessage(outcome));
    return outcome;
}

void THauptForm::UndoLastStamp()
{
    // Taken out first: whatever runs while the files are reset finds nothing to take back twice.
    std::string label;
    stamping::StampUndo record = undo_.takeNewest(&label);
    stamping::UndoOutcome outcome;
    {
        CommandRun run(this, CommandRun::Kind::Undo, record.size(), follower_->schedule());
        outcome = stamping::StampCommand::takeBack(record, [&run](std::size_t done) { return run.beforeFile(done); });
    }
    undo_.push(std::move(record), std::move(label));  // what a stop left, still to be taken back first
    ShowOutcome(statusText(outcome), outcome.notTried > 0);
    if (const QString message = notResetMessage(outcome); !message.isEmpty())
        ui::showMessage(message);
}

void THauptForm::Image1Click(QObject*)
{
    close();
}

void THauptForm::BitBtn4Click(QObject*)
{
    ui::Application::setHelpFile(help::locateHelpFile(help::HelpViewer::runningProgram()));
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
