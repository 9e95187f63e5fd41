// The main window's commands that take the time from the files: their slots in the file list's
// menu, over the window's one stamping run.
#include "HauptPrg.h"

#include "TimeFromFiles.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"
#include "ui/StatusLine.h"
#include "zeit/TimeSpanDialog.h"
#include "zeit/Zeit.h"

#include <QItemSelectionModel>
#include <algorithm>

using namespace app;

void THauptForm::TakeTimeOfFile()
{
    CarryOutPendingMove();
    const int selected = file1->itemIndex();
    if (selected < 0) {
        ui::showMessage(QStringLiteral("Es ist keine Datei ausgewählt !"));
        return;
    }
    if (TakeTimeOfListedFile(file1->directoryHandle(), file1->name(selected), *Form1))
        ShowChosenTime();
}

std::vector<int> THauptForm::ChosenRows()
{
    // Every selected row, in list order.
    std::vector<int> rows;
    for (const QModelIndex& index : file1->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    if (rows.empty())
        ui::showMessage(QStringLiteral("Es ist keine Datei ausgewählt !"));
    return rows;
}

void THauptForm::StampRows(const std::vector<int>& rows, const std::function<ListedFileTimes(int row)>& timesFor,
                           const QString& changed)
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
        [this](int row) { return captureDateTimes(file1->directoryHandle(), file1->name(row), file1->identity(row)); },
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
    StampRows(rows, [&shifted](int) { return shifted; }, QStringLiteral("verschoben"));
}
