// The main window's "Alle Dateien einschließlich Unterordner ändern…": the listed directory and
// every directory below it, counted first, asked, then stamped as one command.
#include "HauptPrg.h"

#include "CommandRun.h"
#include "DiskFollower.h"
#include "StampTexts.h"
#include "platform/SubfolderWalk.h"
#include "texts/NameText.h"
#include "stamping/FolderTimes.h"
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
    bool foldersToo = foldersToo_;
    if (ui::askAcceptOrCancel(question, QStringLiteral("Ändern"),
                              QStringLiteral("Auch die Ordner: jeder auf die Zeit seiner neuesten Datei"),
                              foldersToo) != ui::MessageAnswer::Ok) {
        ShowOutcome(QStringLiteral("Nichts geändert"));
        return false;
    }
    foldersToo_ = foldersToo;
    // The files in the walk's order, directory by directory, as one command; then, where asked,
    // the folders, deepest first, in the same record.
    const stamping::WalkedFiles files(top, walk);
    const std::optional<platform::StampTimes> times = stamping::chosenStampTimes(chosen);
    stamping::FolderTimesOutcome folders;
    std::function<AfterFiles(stamping::StampUndo&)> stampFolders;
    if (foldersToo)
        stampFolders = [&](stamping::StampUndo& record) {
            folders = stamping::stampFolderTimes(top, walk, record);
            QStringList clauses;
            if (folders.changed > 0)
                clauses << foldersText(folders.changed) + QStringLiteral(" auf ihre neueste Datei gesetzt");
            if (!folders.refused.empty())
                clauses << foldersText(folders.refused.size()) + QStringLiteral(" nicht");
            const QString clause = clauses.join(QStringLiteral(", "));
            return AfterFiles{clause, folders.changed > 0};
        };
    const stamping::StampOutcome outcome = RunStampCommand(
        files, Asking::OkSkipAllOrCancel,
        [&times](const stamping::CommandFile&) { return stamping::ListedFileTimes{times}; }, QStringLiteral("geändert"),
        QStringLiteral("ohne Aufnahmedatum"), stampFolders);
    const std::vector<std::string>& replaced = outcome.lostFolders;
    QString left = directoriesLeftMessage(unreadablePaths(walk), replaced);
    if (!folders.refused.empty()) {
        // Each folder that refused its time, with its reason.
        QString text = foldersText(folders.refused.size()) + QStringLiteral(" nicht auf ihre neueste Datei gesetzt");
        for (std::size_t i = 0; i < folders.refused.size() && i < kNamesShown; ++i) {
            const auto& r = folders.refused[i];
            text += QLatin1Char('\n') +
                    (r.path.empty() ? QStringLiteral("(dieser Ordner)") : texts::nameText(r.path)) +
                    QStringLiteral(": ") + stampRefusalReason(r.error);
        }
        if (folders.refused.size() > kNamesShown)
            text += QStringLiteral("\nund %1 weitere").arg(countText(folders.refused.size() - kNamesShown));
        left += (left.isEmpty() ? QString() : QStringLiteral("\n\n")) + text;
    }
    if (!left.isEmpty())
        ui::showMessage(left);
    return true;
}
