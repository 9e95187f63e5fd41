#include "StampUndo.h"

#include "ui/MessageBox.h"

#include <algorithm>

void StampUndo::begin(const platform::DirectoryHandle& directory)
{
    files_.clear();
    // Should no second handle be had, each file is reported as not reset when taken back.
    directory.duplicate(directory_);
}

void StampUndo::record(const std::string& name, const platform::StampedFile& stamped)
{
    files_.push_back({name, stamped});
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
    // Last stamped first: a link stamped after its target (or a second name of one file)
    // hands back the time the first stamp gave, and the first then its own previous one.
    std::size_t done = 0;
    for (auto it = files.rbegin(); it != files.rend(); ++it, ++done) {
        if (beforeEach && !beforeEach(done))
            break;
        if (platform::restoreLastWriteTime(directory_, it->name, it->stamped) == 0)
            ++outcome.reset;
        else
            notReset.push_back(it->name);
    }
    files.resize(files.size() - done);  // what a stop left, still to be taken back
    outcome.notReset = notReset.size();
    outcome.notTried = files.size();
    if (files.empty())
        directory_.close();
    else
        files_ = std::move(files);
    if (notReset.empty())
        return outcome;
    std::reverse(notReset.begin(), notReset.end());  // in list order
    ui::showMessage(notResetMessage(notReset));
    return outcome;
}

QString StampUndo::notResetMessage(const std::vector<std::string>& names)
{
    return namedFilesMessage(filesText(names.size()) + QStringLiteral(" nicht zurückgesetzt"), names, names.size());
}
