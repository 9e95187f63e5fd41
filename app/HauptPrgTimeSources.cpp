// The main window's commands that take the time from the files: their slots in the file list's
// menu, over the window's one stamping run.
#include "HauptPrg.h"

#include "StampTexts.h"
#include "lists/FileListBox.h"
#include "platform/LastWriteTime.h"
#include "platform/LocalTime.h"
#include "texts/NameText.h"
#include "stamping/TimeSources.h"
#include "ui/MessageBox.h"
#include "ui/StatusLine.h"
#include "zeit/DateText.h"
#include "zeit/TimeSpanDialog.h"
#include "zeit/Zeit.h"

using namespace app;

namespace {

// The modification time of the listed file `name` becomes the chosen time, as if set in the
// date and time dialog: the dialog's controls and caption show it. The file is looked at by the
// stamp's own look (the object the list showed as `listed`, links by the stamp's rules), never
// opened. A time that cannot be read, or lies outside the dialog's years, shows one message and
// the chosen time stays. True when the time was taken.
bool TakeTimeOfListedFile(const platform::DirectoryHandle& directory, const std::string& name,
                          const platform::FileIdentity& listed, TForm1& dialog)
{
    platform::FileTime time;
    if (const int error = platform::getLastWriteTime(directory, name, listed, time); error != 0) {
        ui::showMessage(QStringLiteral("Kann Zeit der Datei nicht lesen !\n") + texts::nameText(name) + QLatin1Char('\n') +
                        stampRefusalReason(error));
        return false;
    }
    const double value = platform::dateTimeValueOfInstant(time.seconds);
    if (dialog.chooseDateTime(value))
        return true;
    QString text = QStringLiteral("Zeit der Datei liegt nicht zwischen 1980 und 2099 !\n") + texts::nameText(name);
    if (zeit::decodeDateTime(value).first.isValid())
        text += QLatin1Char('\n') + zeit::dateTimeText(value);
    ui::showMessage(text);
    return false;
}

}  // namespace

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


void THauptForm::UseCaptureDates()
{
#ifdef STEMPELIX_HAVE_CAPTURE_DATE
    CarryOutPendingMove();
    const std::vector<int> rows = ChosenRows();
    if (rows.empty())
        return;
    StampRows(
        rows,
        [](const stamping::CommandFile& file) {
            return stamping::captureDateTimes(*file.directory, file.name, file.listed);
        },
        QStringLiteral("auf ihr Aufnahmedatum gesetzt"));
#endif
}

void THauptForm::UseNameDates()
{
    CarryOutPendingMove();
    const std::vector<int> rows = ChosenRows();
    if (rows.empty())
        return;
    StampRows(
        rows, [](const stamping::CommandFile& file) { return stamping::nameDateTimes(file.name); },
        QStringLiteral("auf das Datum im Namen gesetzt"), QStringLiteral("ohne Datum im Namen"),
        QStringLiteral("ohne Datum im Namen"));
}

void THauptForm::StampTimeSequence()
{
    CarryOutPendingMove();
    const std::optional<double> chosen = ensureChosenTime();
    if (!chosen)
        return;
    const std::vector<int> rows = ChosenRows();
    if (rows.empty())
        return;
    if (!sequenceDialog_)
        sequenceDialog_ = new zeit::TimeSpanDialog(zeit::TimeSpanDialog::Purpose::Sequence, this);
    const std::optional<platform::TimeSpan> step = sequenceDialog_->ask();
    if (!step)
        return;  // cancelled: nothing stamped, and what Ctrl+Z takes back stays
    const std::optional<platform::FileTime> first = stamping::exactInstantOfDateTime(*chosen);
    const std::optional<std::int64_t> stepSeconds = step->totalSeconds();
    if (!first || !stepSeconds)
        return;
    // The status line names the first time and the last; the files get theirs by their place in
    // the list order of the rows.
    const auto timeText = [](const platform::FileTime& t) {
        return zeit::dateTimeText(platform::dateTimeValueOfInstant(t.seconds));
    };
    const std::optional<platform::StampTimes> last = stamping::sequenceTimes(*first, *stepSeconds, rows.size() - 1);
    const QString changed = last ? QStringLiteral("auf %1 bis %2 gesetzt").arg(timeText(*first), timeText(last->modified))
                                 : QStringLiteral("ab %1 in Zeitfolge gesetzt").arg(timeText(*first));
    // Each file's time by its place in the command's list order (files may be stamped on
    // several threads, not one after another).
    StampRows(
        rows,
        [&](const stamping::CommandFile& file) {
            return stamping::ListedFileTimes{stamping::sequenceTimes(*first, *stepSeconds, file.index)};
        },
        changed);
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
        ShowOutcome(QStringLiteral("Zeitspanne 0 – nichts verschoben"));
        return;  // nothing to move: what Ctrl+Z takes back stays too
    }
    const stamping::ListedFileTimes shifted = stamping::shiftedTimes(*span);
    StampRows(rows, [&shifted](const stamping::CommandFile&) { return shifted; }, QStringLiteral("verschoben"));
}
