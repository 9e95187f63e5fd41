#include "StampCommand.h"

#include "platform/Errors.h"
#include "platform/LastWriteTime.h"

#include <algorithm>

namespace stamping {

StampOutcome StampCommand::run(StampUndo& record, const CommandHooks& hooks) const
{
    record.begin(files_.top(), files_.folders());
    StampOutcome outcome;
    const std::size_t count = files_.count();
    if (count == 0)
        return outcome;
    bool asking = static_cast<bool>(hooks.ask);
    std::size_t lastLost = static_cast<std::size_t>(-1);
    const std::unique_ptr<CommandFiles::Cursor> cursor = files_.from(0);
    for (std::size_t i = 0; i < count; ++i) {
        if (hooks.beforeFile && !hooks.beforeFile(i)) {
            outcome.notTried = count - i;
            break;
        }
        const CommandFile file = cursor->next();
        if (!file.directory) {
            // Its directory is no longer the one counted: named once, at the end.
            if (file.folder != lastLost) {
                lastLost = file.folder;
                outcome.lostFolders.push_back(files_.folderPath(file.folder));
            }
            outcome.refused(files_.shownName(file));
            continue;
        }
        const ListedFileTimes times = timesFor_(file);
        if (times.withoutDate) {
            if (times.leftAloneError != 0)
                outcome.leftAloneFor(times.leftAloneError, files_.shownName(file));
            else
                outcome.leftWithoutDate(files_.shownName(file));
            continue;
        }
        platform::StampedFile stamped;
        // A value that gives no stamp is refused before the file is looked at.
        const int result = times.times ? platform::setLastWriteTime(*file.directory, file.name, file.listed,
                                                                    *times.times, stamped)
                                       : platform::error::InvalidArgument;
        if (result == 0) {
            record.record(file.name, stamped, file.folder);
            ++outcome.changed;
            continue;
        }
        RefusedFile refused{files_.shownName(file), result, !times.times};
        outcome.refused(refused.shownName);
        if (!asking)
            continue;
        const Answer answer = hooks.ask(refused);
        if (answer == Answer::Cancel) {
            outcome.notTried = count - i - 1;
            break;
        }
        if (answer == Answer::SkipAll) {
            asking = false;
            outcome.skippedAll = true;
        }
    }
    return outcome;
}

UndoOutcome StampCommand::takeBack(StampUndo& record, const std::function<bool(std::size_t done)>& beforeEach)
{
    UndoOutcome outcome;
    if (record.isEmpty())
        return outcome;
    const std::vector<StampUndo::Entry>& files = record.entries();
    const std::vector<platform::WalkedDirectory>& folders = record.folders();
    std::vector<std::string> notReset;
    std::vector<std::string> replaced;  // directories no longer the ones stamped in
    std::vector<bool> lost(folders.size());
    platform::WalkedDirectoryOpener opener(record.directory(), folders);
    // Last stamped first: a link stamped after its target (or a second name of one file)
    // hands back the time the first stamp gave, and the first then its own previous one.
    std::size_t done = 0;
    for (auto it = files.rbegin(); it != files.rend(); ++it, ++done) {
        if (beforeEach && !beforeEach(done))
            break;
        const platform::DirectoryHandle* directory = &record.directory();
        if (it->folder != 0 && !lost[it->folder]) {
            // Found again by its path from the top, each step proven to be the directory stamped in.
            if (opener.open(it->folder, directory) != 0) {
                lost[it->folder] = true;
                replaced.push_back(platform::SubfolderWalk::relativePath(folders, it->folder));
            }
        }
        if ((it->folder == 0 || !lost[it->folder]) &&
            platform::restoreLastWriteTime(*directory, it->name, it->stamped) == 0) {
            ++outcome.reset;
            continue;
        }
        // Only a file left as it is is named, by its path below the listed directory.
        notReset.push_back(folders.empty() ? it->name
                                           : platform::SubfolderWalk::relativeFilePath(folders, it->folder, it->name));
    }
    opener.close();
    outcome.notReset = notReset.size();
    outcome.notTried = files.size() - done;
    record.keepFirst(outcome.notTried);  // what a stop left, still to be taken back
    std::reverse(notReset.begin(), notReset.end());  // in list order
    std::reverse(replaced.begin(), replaced.end());
    outcome.notResetNames = std::move(notReset);
    outcome.foldersReplaced = std::move(replaced);
    return outcome;
}

}  // namespace stamping
