#include "StampCommand.h"

#include "SlicedRun.h"
#include "platform/Errors.h"
#include "platform/LastWriteTime.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <unordered_set>

namespace stamping {

namespace {

// A run of more files than this goes on threads from its start; a smaller one once its first
// kProbeFiles took longer than kProbeTime (a slow volume).
constexpr std::size_t kThreadedAbove = 20'000;
constexpr std::size_t kProbeFiles = 2'000;
constexpr auto kProbeTime = std::chrono::milliseconds(50);

using Clock = std::chrono::steady_clock;

// What one file of a command came to, on whichever thread stamped it.
struct FileResult {
    enum class Kind : std::uint8_t { Changed, Refused, WithoutDate, LeftAlone, FolderLost };
    Kind kind = Kind::Refused;
    bool noValidTime = false;
    int error = 0;
    std::size_t folder = 0;
    std::string name;  // the bare name in its directory
    platform::StampedFile stamped;
};

FileResult stampOne(const CommandFile& file, const TimesFor& timesFor)
{
    FileResult r;
    r.folder = file.folder;
    r.name = file.name;
    if (!file.directory) {
        r.kind = FileResult::Kind::FolderLost;
        return r;
    }
    const ListedFileTimes times = timesFor(file);
    if (times.withoutDate) {
        r.kind = times.leftAloneError != 0 ? FileResult::Kind::LeftAlone : FileResult::Kind::WithoutDate;
        r.error = times.leftAloneError;
        return r;
    }
    // A value that gives no stamp is refused before the file is looked at.
    r.error = times.times ? platform::setLastWriteTime(*file.directory, file.name, file.listed, *times.times, r.stamped)
                          : platform::error::InvalidArgument;
    r.noValidTime = !times.times;
    r.kind = r.error == 0 ? FileResult::Kind::Changed : FileResult::Kind::Refused;
    return r;
}

// The calling thread's side of a command: takes each file's result in list order, counts it,
// records it, asks about it.
class Tally {
public:
    Tally(const CommandFiles& files, StampUndo& record, const CommandHooks& hooks)
        : files_(files), record_(record), hooks_(hooks), asking_(static_cast<bool>(hooks.ask))
    {
    }
    // False: the answer was "Abbrechen", no file after this one is to be stamped.
    bool take(FileResult&& r)
    {
        using Kind = FileResult::Kind;
        switch (r.kind) {
        case Kind::Changed:
            record_.record(r.name, r.stamped, r.folder);
            ++outcome.changed;
            return true;
        case Kind::FolderLost:
            // Its directory is no longer the one counted: named once, at the end.
            if (r.folder != lastLost_) {
                lastLost_ = r.folder;
                outcome.lostFolders.push_back(files_.folderPath(r.folder));
            }
            outcome.refused(shown(r));
            return true;
        case Kind::LeftAlone:
            outcome.leftAloneFor(r.error, shown(r));
            return true;
        case Kind::WithoutDate:
            outcome.leftWithoutDate(shown(r));
            return true;
        case Kind::Refused:
            break;
        }
        RefusedFile refused{shown(r), r.error, r.noValidTime};
        outcome.refused(refused.shownName);
        if (!asking_)
            return true;
        const Clock::time_point asked = Clock::now();
        const Answer answer = hooks_.ask(refused);
        waited_ += Clock::now() - asked;
        if (answer == Answer::SkipAll) {
            asking_ = false;
            outcome.skippedAll = true;
        }
        return answer != Answer::Cancel;
    }
    // How long the user took to answer, so far.
    Clock::duration waited() const { return waited_; }

    StampOutcome outcome;

private:
    std::string shown(const FileResult& r) const
    {
        const std::string folder = files_.folderPath(r.folder);
        return folder.empty() ? r.name : folder + '\\' + r.name;
    }

    const CommandFiles& files_;
    StampUndo& record_;
    const CommandHooks& hooks_;
    bool asking_;
    std::size_t lastLost_ = static_cast<std::size_t>(-1);
    Clock::duration waited_{};
};

}  // namespace

StampOutcome StampCommand::run(StampUndo& record, const CommandHooks& hooks) const
{
    StampOutcome outcome = runInto(record, hooks);
    record.finish();
    return outcome;
}

StampOutcome StampCommand::runInto(StampUndo& record, const CommandHooks& hooks) const
{
    record.begin(files_.top(), files_.folders());
    Tally tally(files_, record, hooks);
    const std::size_t count = files_.count();
    if (count == 0)
        return tally.outcome;
    const WorkerCount workers = workerCount();
    // Files may be stamped in any order only where none is reached twice: a link and its
    // target, one after the other, give their records the order undo needs.
    const auto threadsMayRun = [&] { return workers.workers > 0 && files_.eachFileOnce(); };
    bool threaded = (workers.forced || count > kThreadedAbove) && threadsMayRun();
    std::size_t from = 0;
    if (!threaded) {
        const Clock::time_point start = Clock::now();
        bool probed = false;
        const std::unique_ptr<CommandFiles::Cursor> cursor = files_.from(0);
        for (std::size_t i = 0; i < count; ++i) {
            if (hooks.beforeFile && !hooks.beforeFile(i)) {
                tally.outcome.notTried = count - i;
                return tally.outcome;
            }
            if (!tally.take(stampOne(cursor->next(), timesFor_))) {
                tally.outcome.notTried = count - i - 1;
                return tally.outcome;
            }
            // A slow volume: the rest goes on threads.
            if (!probed && i + 1 == kProbeFiles && i + 1 < count) {
                probed = true;
                if (Clock::now() - start - tally.waited() > kProbeTime && threadsMayRun()) {
                    threaded = true;
                    from = i + 1;
                    break;
                }
            }
        }
        if (!threaded)
            return tally.outcome;
    }

    // The rest in list-order slices, one worker each; the results taken here in list order.
    // What the workers stamped past a stop is put back exactly, through a record of its own.
    StampUndo pastTheStop;
    pastTheStop.begin(files_.top(), files_.folders());
    const std::size_t stoppedAt = runSliced<FileResult>(
        from, count, workers.workers,
        [this](std::size_t begin) {
            auto cursor = std::shared_ptr<CommandFiles::Cursor>(files_.from(begin));
            return std::function<FileResult()>([this, cursor] { return stampOne(cursor->next(), timesFor_); });
        },
        [&hooks](std::size_t index) { return !hooks.beforeFile || hooks.beforeFile(index); },
        [&tally](std::size_t, FileResult&& r) { return tally.take(std::move(r)); },
        [&pastTheStop](std::size_t, FileResult&& r) {
            if (r.kind == FileResult::Kind::Changed)
                pastTheStop.record(r.name, r.stamped, r.folder);
        });
    if (stoppedAt < count) {
        tally.outcome.notTried = count - stoppedAt;
        takeBack(pastTheStop);
    }
    return tally.outcome;
}

namespace {

// What taking back one file of a record came to.
struct ResetResult {
    bool reset = false;
    bool folderLost = false;
};

// Takes back the record's entry `e` in `directory` (none: its folder could not be found again).
ResetResult resetOne(const StampUndo::Entry& e, const platform::DirectoryHandle* directory)
{
    if (!directory)
        return {false, true};
    return {platform::restoreLastWriteTime(*directory, std::string(e.name), e.stamped) == 0, false};
}

// Opens the folders of a record again for one thread: the listed directory as it is, the ones
// below it by their path and identity, each failure remembered.
class FolderReach {
public:
    explicit FolderReach(const StampUndo& record)
        : record_(record), opener_(record.directory(), record.folders()), lost_(record.folders().size())
    {
    }
    const platform::DirectoryHandle* reach(std::size_t folder)
    {
        if (folder == 0)
            return &record_.directory();
        if (lost_[folder])
            return nullptr;
        // Found again by its path from the top, each step proven to be the directory stamped in.
        const platform::DirectoryHandle* directory = nullptr;
        if (opener_.open(folder, directory) != 0) {
            lost_[folder] = true;
            return nullptr;
        }
        return directory;
    }

private:
    const StampUndo& record_;
    platform::WalkedDirectoryOpener opener_;
    std::vector<bool> lost_;
};

// True when no file appears twice in the record (then its entries may be taken back in any order).
bool eachEntryOnce(const StampUndo& record)
{
    std::vector<std::uint64_t> keys;
    keys.reserve(record.size());
    for (std::size_t i = 0; i < record.size(); ++i) {
        const StampUndo::Entry e = record.at(i);
        keys.push_back(e.stamped.inode * 0x9E3779B97F4A7C15ull ^ e.stamped.device);
    }
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

}  // namespace

UndoOutcome StampCommand::takeBack(StampUndo& record, const std::function<bool(std::size_t done)>& beforeEach)
{
    UndoOutcome outcome;
    if (record.isEmpty())
        return outcome;
    const std::vector<platform::WalkedDirectory>& folders = record.folders();
    const std::size_t count = record.size();
    std::vector<std::string> notReset;
    std::vector<std::string> replaced;  // directories no longer the ones stamped in
    std::vector<bool> named(folders.size());
    // Taken in undo order: the k-th is the entry count - 1 - k, the last stamped first, so a
    // link stamped after its target (or a second name of one file) hands back the time the first
    // stamp gave, and the first then its own previous one.
    const auto take = [&](std::size_t k, const ResetResult& r) {
        const StampUndo::Entry e = record.at(count - 1 - k);
        if (r.reset) {
            ++outcome.reset;
            if (e.stamped.directory)
                ++outcome.resetFolders;
            return;
        }
        if (r.folderLost && !named[e.folder]) {
            named[e.folder] = true;
            replaced.push_back(platform::SubfolderWalk::relativePath(folders, e.folder));
        }
        // Only a file left as it is is named, by its path below the listed directory.
        const std::string name(e.name);
        notReset.push_back(folders.empty() ? name : platform::SubfolderWalk::relativeFilePath(folders, e.folder, name));
    };
    const WorkerCount workers = workerCount();
    std::size_t done = 0;
    if ((workers.forced || count > kThreadedAbove) && workers.workers > 0 && eachEntryOnce(record)) {
        // Each worker reaches the folders on its own; a stop counts what the workers did as done,
        // and the record keeps the entries none of them tried.
        std::vector<char> tried(count);
        done = runSliced<ResetResult>(
            0, count, workers.workers,
            [&](std::size_t begin) {
                auto reach = std::make_shared<FolderReach>(record);
                auto k = std::make_shared<std::size_t>(begin);
                return std::function<ResetResult()>([&record, &tried, count, reach, k] {
                    const StampUndo::Entry e = record.at(count - 1 - *k);
                    tried[count - 1 - (*k)++] = 1;
                    return resetOne(e, reach->reach(e.folder));
                });
            },
            beforeEach,
            [&](std::size_t k, ResetResult&& r) {
                take(k, r);
                return true;
            },
            [&](std::size_t k, ResetResult&& r) { take(k, r); });
        if (done < count) {
            std::vector<std::size_t> left;
            for (std::size_t i = 0; i < count; ++i)
                if (!tried[i])
                    left.push_back(i);
            outcome.notTried = left.size();
            record.keepOnly(left);
        } else {
            record.keepFirst(0);
        }
    } else {
        FolderReach reach(record);
        for (; done < count; ++done) {
            if (beforeEach && !beforeEach(done))
                break;
            const StampUndo::Entry e = record.at(count - 1 - done);
            take(done, resetOne(e, reach.reach(e.folder)));
        }
        outcome.notTried = count - done;
        record.keepFirst(outcome.notTried);  // what a stop left, still to be taken back
    }
    outcome.notReset = notReset.size();
    std::reverse(notReset.begin(), notReset.end());  // in list order
    std::reverse(replaced.begin(), replaced.end());
    outcome.notResetNames = std::move(notReset);
    outcome.foldersReplaced = std::move(replaced);
    return outcome;
}

}  // namespace stamping
