// The main window's "Alle Dateien einschließlich Unterordner ändern…": the listed directory and
// every directory below it, counted first, asked, then stamped as one command.
#include "HauptPrg.h"

#include "CommandRun.h"
#include "DiskFollower.h"
#include "StampOutcome.h"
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
                                 unreadable, unreadable.size());
    if (!replaced.empty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                namedFilesMessage(foldersText(replaced.size()) +
                                      QStringLiteral(" seit dem Zählen ersetzt oder entfernt, darin nichts geändert"),
                                  replaced, replaced.size());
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
    if (ChosenDateTime == 0)
        ChooseTime();
    const double chosen = ChosenDateTime;
    if (chosen == 0)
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
    StampSubfolders(top, walk, chosen);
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
    const std::vector<platform::WalkedDirectory>& dirs = walk.directories();
    std::vector<std::size_t> withFiles;
    for (std::size_t i = 0; i < dirs.size(); ++i)
        if (!dirs[i].files.empty())
            withFiles.push_back(i);

    undo_.begin(top, dirs);
    // The files in the walk's order, directory by directory; each directory opened again relative
    // to its parent when its first file comes, and let go once the next one is opened.
    platform::WalkedDirectoryOpener opener(top, dirs);
    std::vector<std::string> replaced;
    std::size_t at = 0, file = 0;
    bool opened = false;
    const platform::DirectoryHandle* directory = nullptr;
    std::string folder;  // the path of the directory below the listed one
    const auto fileAt = [&](std::size_t) {
        while (file == dirs[withFiles[at]].files.size()) {
            ++at;
            file = 0;
            opened = false;
        }
        const std::size_t d = withFiles[at];
        if (!opened) {
            opened = true;
            undo_.setDirectory(d);
            folder = platform::SubfolderWalk::relativePath(dirs, d);
            if (opener.open(d, directory) != 0) {
                directory = nullptr;
                replaced.push_back(folder);
            }
        }
        const std::size_t f = file++;
        return StampTarget{directory, dirs[d].files[f], dirs[d].identities[f], folder};
    };
    const std::optional<platform::StampTimes> times = chosenStampTimes(chosen);
    StampFiles(walk.fileCount(), fileAt, StampFailureChoice::OkSkipAllOrCancel,
               [&times](const StampTarget&) { return ListedFileTimes{times}; });
    opener.close();
    const QString left = directoriesLeftMessage(unreadablePaths(walk), replaced);
    if (!left.isEmpty())
        ui::showMessage(left);
    return true;
}
