#pragma once
// One stamping command or one undo, from its first file to its last: the views that follow the
// disk read nothing meanwhile, the hourglass, and the progress window once the work runs long.
// Whatever must hold for a whole run is held here.

#include "ui/ProgressWindow.h"
#include "RefreshSchedule.h"
#include "ui/WaitCursor.h"

#include <QString>

namespace app {

class CommandRun {
public:
    // Counting knows no total: its window tells how many files were found so far.
    enum class Kind { Counting, Stamping, Undo };
    CommandRun(QWidget* window, Kind kind, std::size_t total, RefreshSchedule& refreshes);
    ~CommandRun();
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;
    // Whether a run is under way: the window then takes no drop.
    static bool anyRunning() { return running_ > 0; }

    // Before each file (counting: each directory), with the number of files done (found) so far:
    // false once "Abbrechen" stops the run.
    bool beforeFile(std::size_t done) { return progress_.advance(static_cast<int>(done)); }
    // A message box just waited for the user: that time is not the run's work.
    void waitedForUser() { progress_.waitedForUser(); }

private:
    RefreshSchedule::Hold refreshesWait_;  // first made, last gone: covers the whole run
    ui::WaitCursor hourglass_;
    ui::ProgressWindow progress_;
    static inline int running_ = 0;
};

}  // namespace app
