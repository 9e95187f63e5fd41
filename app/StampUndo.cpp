#include "StampUndo.h"

#include "ui/MessageBox.h"

#include <algorithm>

namespace app {

void StampUndo::begin(const platform::DirectoryHandle& directory)
{
    begin(directory, {});
}

void StampUndo::begin(const platform::DirectoryHandle& top, std::vector<platform::WalkedDirectory> directories)
{
    files_.clear();
    current_ = 0;
    directories_ = std::move(directories);
    // Undo finds each directory by its place and identity; what it listed is not needed again.
    for (platform::WalkedDirectory& d : directories_) {
        d.files = {};
        d.identities = {};
    }
    const platform::DirectoryHandle& directory = top;
    // Should no second handle be had, each file is reported as not reset when taken back.
    directory.duplicate(directory_);
}

void StampUndo::record(const std::string& name, const platform::StampedFile& stamped)
{
    files_.push_back({name, stamped, current_});
}

UndoOutcome StampUndo::takeBack(const std::function<bool(std::size_t done)>& beforeEach)
{
    UndoOutcome outcome;
    if (files_.empty())
        return outcome;
    // Taken out first: whatever runs while the files are reset finds nothing to take back twice.
    std::vector<Entry> files = std::move(files_);
    files_.clear();
    std::vector<std::string> notReset;
    std::vector<std::string> replaced;  // directories no longer the ones stamped in
    std::vector<bool> lost(directories_.size());
    platform::WalkedDirectoryOpener opener(directory_, directories_);
    // Last stamped first: a link stamped after its target (or a second name of one file)
    // hands back the time the first stamp gave, and the first then its own previous one.
    std::size_t done = 0;
    for (auto it = files.rbegin(); it != files.rend(); ++it, ++done) {
        if (beforeEach && !beforeEach(done))
            break;
        const platform::DirectoryHandle* directory = &directory_;
        if (it->directory != 0 && !lost[it->directory]) {
            // Found again by its path from the top, each step proven to be the directory stamped in.
            if (opener.open(it->directory, directory) != 0) {
                lost[it->directory] = true;
                replaced.push_back(platform::SubfolderWalk::relativePath(directories_, it->directory));
            }
        }
        if ((it->directory == 0 || !lost[it->directory]) &&
            platform::restoreLastWriteTime(*directory, it->name, it->stamped) == 0) {
            ++outcome.reset;
            continue;
        }
        // Only a file left as it is is named, by its path below the listed directory.
        notReset.push_back(directories_.empty()
                               ? it->name
                               : platform::SubfolderWalk::relativeFilePath(directories_, it->directory, it->name));
    }
    opener.close();
    files.resize(files.size() - done);  // what a stop left, still to be taken back
    outcome.notReset = notReset.size();
    outcome.notTried = files.size();
    if (files.empty()) {
        directory_.close();
        directories_.clear();
    } else {
        files_ = std::move(files);
    }
    if (notReset.empty())
        return outcome;
    std::reverse(notReset.begin(), notReset.end());  // in list order
    std::reverse(replaced.begin(), replaced.end());
    ui::showMessage(notResetMessage(notReset, replaced));
    return outcome;
}

QString StampUndo::notResetMessage(const std::vector<std::string>& names, const std::vector<std::string>& directoriesReplaced)
{
    QString text = namedFilesMessage(filesText(names.size()) + QStringLiteral(" nicht zurückgesetzt"), names, names.size());
    if (!directoriesReplaced.empty())
        text += QStringLiteral("\n\n") + namedFilesMessage(foldersText(directoriesReplaced.size()) +
                                                              QStringLiteral(" nicht mehr derselbe, dort nichts zurückgesetzt"),
                                                          directoriesReplaced, directoriesReplaced.size());
    return text;
}

}  // namespace app
