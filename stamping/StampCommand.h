#pragma once
// One stamping command from its first file to its last, for every command of the window (both
// buttons, the file list menu's commands, the subfolders) and for its undo: the loop, the
// record, the counts. It asks the user nothing: the caller hands in what tells the progress and
// what asks about a file that could not be stamped.

#include "CommandFiles.h"
#include "StampOutcome.h"
#include "StampUndo.h"
#include "TimeSources.h"

#include <cstddef>
#include <functional>

namespace stamping {

// The answer to a file that could not be stamped: go on, go on and ask no more, stop.
enum class Answer { Ok, SkipAll, Cancel };

struct CommandHooks {
    // Before each file, with the number done so far: false stops the command there (the rest is
    // counted as not tried). Empty: never stops.
    std::function<bool(std::size_t done)> beforeFile;
    // A file that could not be stamped, in list order. Empty: asks nothing, as after SkipAll.
    std::function<Answer(const RefusedFile& file)> ask;
};

// What a command gives one file; called once for each file, in list order.
using TimesFor = std::function<ListedFileTimes(const CommandFile& file)>;

class StampCommand {
public:
    StampCommand(const CommandFiles& files, TimesFor timesFor) : files_(files), timesFor_(std::move(timesFor)) {}

    // Stamps every file in list order with the times `timesFor` gives it and records each file
    // stamped in `record`, which is begun afresh on the command's directory. A file refused goes
    // to `hooks.ask`; SkipAll asks no more, Cancel stamps none of the rest.
    StampOutcome run(StampUndo& record, const CommandHooks& hooks) const;

    // Takes a record back: each file it holds gets its previous time again, the last one
    // stamped first, by the same path and rules as stamping, where the name still reaches that
    // file and the file still carries the stamped time; the others are left alone and named in
    // the outcome. `beforeEach`, when given, is asked before each file with the number done so
    // far; false stops there, and the files not yet tried stay in the record. Else the record
    // is left empty.
    static UndoOutcome takeBack(StampUndo& record, const std::function<bool(std::size_t done)>& beforeEach = {});

private:
    StampOutcome runInto(StampUndo& record, const CommandHooks& hooks) const;

    const CommandFiles& files_;
    TimesFor timesFor_;
};

}  // namespace stamping
