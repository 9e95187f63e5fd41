// The main window's commands that take the time from the files: their slots in the file list's
// menu, over the window's one stamping run.
#include "HauptPrg.h"

#include "TimeFromFiles.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"
#include "ui/StatusLine.h"
#include "zeit/TimeSpanDialog.h"
#include "zeit/Zeit.h"

using namespace app;

void THauptForm::TakeTimeOfFile()
{
    CarryOutPendingMove();
    const int selected = file1->contextMenuIndex() >= 0 ? file1->contextMenuIndex() : file1->itemIndex();
    if (selected < 0) {
        ui::showMessage(QStringLiteral("Es ist keine Datei ausgewählt !"));
        return;
    }
    if (TakeTimeOfListedFile(file1->directoryHandle(), file1->name(selected), file1->identity(selected), *Form1))
        ShowChosenTime();
}

std::vector<int> THauptForm::ChosenRows()
{
    const std::vector<int> rows = file1->selectedItemIndexes();
    if (rows.empty())
        ui::showMessage(QStringLiteral("Es ist keine Datei ausgewählt !"));
    return rows;
}

void THauptForm::StampRows(const std::vector<int>& rows, const TimesFor& timesFor, const QString& changed)
{
    const StampOutcome outcome =
        StampListed(rows.size(), [&rows](std::size_t i) { return rows[i]; },
                    rows.size() == 1 ? StampFailureChoice::OkOnly : StampFailureChoice::OkSkipAllOrCancel, timesFor,
                    changed);
    if (outcome.withoutDate > 0)
        ui::showMessage(outcome.withoutDateMessage());
}

void THauptForm::UseCaptureDates()
{
#ifdef STEMPELIX_HAVE_CAPTURE_DATE
    CarryOutPendingMove();
    const std::vector<int> rows = ChosenRows();
    if (rows.empty())
        return;
    StampRows(
        rows,
        [](const StampTarget& file) { return captureDateTimes(*file.directory, file.name, file.listed); },
        QStringLiteral("auf ihr Aufnahmedatum gesetzt"));
#endif
}

void THauptForm::ShiftByTimeSpan()
{
    CarryOutPendingMove();
    const std::vector<int> rows = ChosenRows();
    if (rows.empty())
        return;
    if (!shiftDialog_)
        shiftDialog_ = new zeit::TimeSpanDialog(this);
    const std::optional<platform::TimeSpan> span = shiftDialog_->ask();
    if (!span)
        return;  // cancelled: nothing stamped, and what Ctrl+Z takes back stays
    if (span->totalSeconds() == 0) {
        Status->setFullText(QStringLiteral("Zeitspanne 0 – nichts verschoben"));
        return;  // nothing to move: what Ctrl+Z takes back stays too
    }
    const ListedFileTimes shifted = shiftedTimes(*span);
    StampRows(rows, [&shifted](const StampTarget&) { return shifted; }, QStringLiteral("verschoben"));
}
