// The main window's "Alle Dateien einschließlich Unterordner ändern…": the listed directory and
// every directory below it, counted first, asked, then stamped as one command.
#include "HauptPrg.h"

#include "CommandRun.h"
#include "DiskFollower.h"
#include "StampTexts.h"
#include "platform/SubfolderWalk.h"
#include "ui/Exceptions.h"
#include "lists/FileListBox.h"
#include "ui/MessageBox.h"
#include "ui/StatusLine.h"
#include "zeit/StampedTime.h"
#include "zeit/Zeit.h"

using namespace app;

namespace {

// The directories whose files were left alone, by their paths below the listed one, or empty.
QString directoriesLeftMessage(const std::vector<std::string>& unreadable, const std::vector<std::string>& replaced)
{
    QString text;
    if (!unreadable.empty())
        text = namedFilesMessage(foldersText(unreadable.size()) + QStringLiteral(" nicht lesbar, darin nichts geändert"),
                                 unreadable, unreadable.size(), Named::Folders);
    if (!replaced.empty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                namedFilesMessage(foldersText(replaced.size()) +
                                      QStringLiteral(" seit dem Zählen ersetzt oder entfernt, darin nichts geändert"),
                                  replaced, replaced.size(), Named::Folders);
    return text;
}

std::vector<std::string> unreadablePaths(const platform::SubfolderWalk& walk)
{
    std::vector<std::string> paths;
    for (std::size_t i : walk.unreadable())
        paths.push_back(platform::SubfolderWalk::relativePath(walk.directories(), i));
    return paths;
}

}  // namespace

void THauptForm::SubfoldersClick(QObject*)
{
    CarryOutPendingMove();
    const std::optional<double> chosen = ensureChosenTime();
    if (!chosen)
        return;
    // A handle of the command's own on the listed directory: counted and stamped is that one.
    platform::DirectoryHandle top;
    if (const int err = file1->directoryHandle().duplicate(top))
        throw ui::EInOutError(err);
    platform::SubfolderWalk walk;
    {
        CommandRun run(this, CommandRun::Kind::Counting, 0, follower_->schedule());
        if (const int err = walk.read(top, [&run](std::size_t found) { return run.beforeFile(found); }))
            throw ui::EInOutError(err);
    }
    if (!walk.complete()) {
        ShowOutcome(QStringLiteral("Zählen abgebrochen, nichts geändert"));
        return;
    }
    if (walk.fileCount() == 0) {
        const QString left = directoriesLeftMessage(unreadablePaths(walk), {});
        ui::showMessage(QStringLiteral("Keine Dateien in diesem Ordner und seinen Unterordnern.") +
                        (left.isEmpty() ? QString() : QStringLiteral("\n\n") + left));
        return;
    }
    StampSubfolders(top, walk, *chosen);
}

bool THauptForm::StampSubfolders(const platform::DirectoryHandle& top, const platform::SubfolderWalk& walk, double chosen)
{
    const QString question = QStringLiteral("%1 %2 auf %3 setzen?")
                                 .arg(filesText(walk.fileCount()), inFoldersText(walk.directoriesWithFiles()),
                                      zeit::stampedTimeText(chosen));
    if (ui::askAcceptOrCancel(question, QStringLiteral("Ändern")) != ui::MessageAnswer::Ok) {
        ShowOutcome(QStringLiteral("Nichts geändert"));
        return false;
    }
    // The files in the walk's order, directory by directory, as one command.
    const stamping::WalkedFiles files(top, walk);
    const std::optional<platform::StampTimes> times = stamping::chosenStampTimes(chosen);
    const stamping::StampOutcome outcome =
        RunStampCommand(files, Asking::OkSkipAllOrCancel,
                        [&times](const stamping::CommandFile&) { return stamping::ListedFileTimes{times}; });
    const std::vector<std::string>& replaced = outcome.lostFolders;
    const QString left = directoriesLeftMessage(unreadablePaths(walk), replaced);
    if (!left.isEmpty())
        ui::showMessage(left);
    return true;
}
