#pragma once
// The main window: directory tree and file list on the left, logo, exit picture and the five
// command buttons on the right.

#include "StatusReport.h"
#include "stamping/StampCommand.h"
#include "stamping/StampUndo.h"
#include "stamping/UndoHistory.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QShortcut;
class QTimer;

namespace app {
class DiskFollower;
class FileDrop;
struct NamedFiles;
}

namespace platform {
class SubfolderWalk;
}

namespace zeit {
class TimeSpanDialog;
}

namespace dirtree {
class Tdirtree;
class TTreeNode;
}  // namespace dirtree

namespace ui {
class BitBtn;
class ColumnBorder;
class TDFApp;
class TDFHint;
class Image;
class StatusLine;
}  // namespace ui

namespace lists {
class DirectoryList;
class DriveBox;
class FileListBox;
}  // namespace lists

class THauptForm : public QWidget {
    Q_OBJECT
public:
    explicit THauptForm(QWidget* parent = nullptr);
    ~THauptForm() override;

    ui::BitBtn* ZeitBtn;
    dirtree::Tdirtree* dir;
    lists::DriveBox* drive;
    lists::DirectoryList* dir2;
    lists::FileListBox* file1;
    ui::BitBtn* BitBtn1;
    ui::BitBtn* BitBtn2;
    ui::Image* Image1;
    ui::BitBtn* BitBtn3;
    ui::BitBtn* BitBtn4;
    ui::TDFHint* DFHint1;
    ui::TDFApp* DFApp1;
    ui::Image* Image2;
    // Below "Info" and "Hilfe": the time that will be stamped, or what the last command did.
    ui::StatusLine* Status;
    // The file list's context menu: the three stamping commands, then the time sources, then
    // "Zeiten anzeigen".
    QMenu* FileMenu;
    // The borders between the tree and the list and between the list and the controls on the
    // right, which the mouse can drag; the window's own resizing keeps the columns' widths.
    ui::ColumnBorder* TreeBorder = nullptr;
    ui::ColumnBorder* ListBorder = nullptr;
    // "&Zeiten anzeigen" of the file list's menu, a check item.
    QAction* ShowTimesItem = nullptr;

    // Shows or hides the file list's time column; the list widens by it and the window grows to
    // the right as far as the screen allows (and both narrow again).
    void ShowTimes(bool on);
    // Gives the tree and the list these widths; the controls on the right follow the list's
    // right edge, and the window grows where they would leave it (never past the screen).
    void SetColumnWidths(int treeWidth, int listWidth);

    void ZeitBtnClick(QObject* sender);
    void FormCreate(QObject* sender);
    // Moves the lists to the directory of `node`, the tree's selected node; none does nothing.
    void dirClick(QObject* sender, dirtree::TTreeNode* node);
    void BitBtn1Click(QObject* sender);
    void BitBtn2Click(QObject* sender);
    void Image1Click(QObject* sender);
    void BitBtn4Click(QObject* sender);
    void BitBtn3Click(QObject* sender);
    void DFApp1Exception(QObject* sender, const std::exception& error);
    // "Alle Dateien einschließlich Unterordner ändern…" of the file list's menu.
    void SubfoldersClick(QObject* sender);

    // The file list menu's time sources (see stamping/TimeSources.h).
    // "Zeit dieser Datei übernehmen": the modification time of the file the menu was opened on
    // (else the first selected) becomes the chosen time.
    void TakeTimeOfFile();
    // "Aufnahmedatum verwenden": each selected file gets its own capture date.
    void UseCaptureDates();
    // "Datum aus dem Namen": each selected file gets the date and time its name holds.
    void UseNameDates();
    // "Um Zeitspanne verschieben…": asks for a span and moves each selected file's own time by it.
    void ShiftByTimeSpan();
    // "Zeitfolge…": asks for a step; the selected files in list order get the chosen time, one
    // step later, two steps later, …, exactly.
    void StampTimeSequence();

    // Moves the lists to the directory the tree highlights now, if a move by keyboard is still
    // waiting for the keys to rest; a stamping command calls it first. Throws like dirClick.
    void CarryOutPendingMove();

    // Ctrl+Z: takes back the newest stamping command not yet taken back (see
    // StampCommand::takeBack); pressed again, the one before it, and so on.
    void UndoLastStamp();

    // Names handed over while the window runs (dropped onto the tree or the list): moves the
    // lists to their directory and selects the files there, as a start with them does, or shows
    // why they cannot be followed. Throws like dirClick.
    void OpenNamedFiles(const app::NamedFiles& named);
    // Selects these names of the listed directory; one message names those the list does not show.
    void SelectNamedFiles(const std::vector<std::string>& names);

    // The status line's text before anything is chosen.
    static QString nothingChosenText();

    // Watches what the tree and the list show and reads them again after changes on disk; the
    // stamping commands hold its reads back while they run.
    app::DiskFollower* Follower() const { return follower_; }

    // How long the keys must rest before a move by keyboard reads the new directory.
    static constexpr int kKeyboardMoveDelayMs = 300;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // After a move that failed: the tree highlights the directory the file list shows, or none.
    void HighlightListedDirectory();
    // Shows the date and time dialog; once a time is chosen, the status line shows it.
    void ChooseTime();
    void ShowChosenTime();
    // A command's outcome on the status line (see StatusReport for what outranks what), with
    // what the next Ctrl+Z would take back unless `namesItsUndo`: the outcome says so itself
    // ("– Strg+Z nimmt zurück").
    void ShowOutcome(const QString& outcome, bool namesItsUndo = false);
    void ShowStatus();
    // The chosen time a command stamps: when none is chosen yet, the date and time dialog is
    // shown first. None when still nothing is chosen (cancelled, or the dialog could not read
    // its time): nothing to stamp.
    std::optional<double> ensureChosenTime();
    // How a command asks about a file it could not stamp: "OK" alone (one file), or "OK",
    // "Alle überspringen" and "Abbrechen".
    enum class Asking { OkOnly, OkSkipAllOrCancel };
    // Runs one stamping command over `files` with the times `timesFor` gives each, in one run
    // (see CommandRun), asking about refused files as `ask` says; its record becomes what Ctrl+Z
    // takes back. The outcome goes to the status line, saying `changed` of the files changed,
    // and is handed back.
    // `withoutDate` counts the files left alone for want of a date ("ohne Aufnahmedatum").
    // `afterFiles`, when given, runs in the same run and on the same record once the files are
    // done (not after "Abbrechen"); the clause it gives joins the status line, and whether it
    // changed anything.
    struct AfterFiles {
        QString clause;
        bool changed = false;
    };
    stamping::StampOutcome RunStampCommand(const stamping::CommandFiles& files, Asking ask,
                                           const stamping::TimesFor& timesFor,
                                           const QString& changed = QStringLiteral("geändert"),
                                           const QString& withoutDate = QStringLiteral("ohne Aufnahmedatum"),
                                           const std::function<AfterFiles(stamping::StampUndo& record)>& afterFiles = {});
    // Stamps the selected rows by `timesFor`, asking on failure as the count of rows asks; tells
    // of the files left without a capture date in one message at the end.
    // The files left alone for want of a date are counted as `withoutDate` and named under
    // `withoutDateHeadline`.
    void StampRows(const std::vector<int>& rows, const stamping::TimesFor& timesFor, const QString& changed,
                   const QString& withoutDate = QStringLiteral("ohne Aufnahmedatum"),
                   const QString& withoutDateHeadline = QStringLiteral("ohne lesbares Aufnahmedatum"));
    // The rows a command of the file list's menu acts on: the selected ones; empty after "Es ist
    // keine Datei ausgewählt !".
    std::vector<int> ChosenRows();
    // "Alle Dateien einschließlich Unterordner ändern…" after the count: the question, then the
    // stamps. False when the question was answered "Abbrechen".
    bool StampSubfolders(const platform::DirectoryHandle& top, const platform::SubfolderWalk& walk, double chosen);
    bool foldersToo_ = false;  // the subfolder question's check box, as last left

    // The columns: borders, the right-hand controls at their designed places, dragging.
    void SetUpColumns();
    void LayOutColumns();
    std::vector<std::pair<QWidget*, QPoint>> rightHand_;  // each with its designed place
    int dragTreeWidth_ = 0;
    int dragListWidth_ = 0;
    int grownForTimes_ = 0;  // how much wider the window became for the time column

    QTimer* pendingMove_;  // runs while a move by keyboard waits for the keys to rest
    QMetaObject::Connection focusWatch_;
    QMetaObject::Connection startReading_;  // until the first frame: the list's reading feeds the tree
    QShortcut* undoKey_;  // Ctrl+Z anywhere in the window
    QShortcut* refreshKey_;  // F5: read the tree's nodes and the list again
    app::DiskFollower* follower_;
    app::FileDrop* drops_;  // files and folders dropped onto the tree or the list
    stamping::UndoHistory undo_;  // what the last stamping commands changed, for Ctrl+Z
    app::StatusReport status_{nothingChosenText()};  // what the status line says
    zeit::TimeSpanDialog* shiftDialog_ = nullptr;  // made at its first use; keeps the last span
    zeit::TimeSpanDialog* sequenceDialog_ = nullptr;  // the same for the step of "Zeitfolge"
    bool shown_ = false;
};

// The main window, created first at start.
extern THauptForm* HauptForm;
