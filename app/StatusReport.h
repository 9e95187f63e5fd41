#pragma once
// What the status line says, composed in one place by precedence: the last command's outcome,
// then the note that the listed folder is read again on a timer, then the chosen time or the
// start hint. Choosing a time is the user's newest act: it clears the outcome and the note.

#include <QString>

namespace app {

class StatusReport {
public:
    explicit StatusReport(QString choice) : choice_(std::move(choice)) {}

    // The line as it reads now.
    QString text() const;

    // A command's outcome (what it did, what Ctrl+Z would take back).
    void setOutcome(const QString& outcome) { outcome_ = outcome; }
    // The chosen time, or the hint before anything is chosen.
    void setChoice(const QString& choice);
    // A folder now listed is read again on a timer (true: the note is raised), or the listed
    // folder gives notices again (false). Said once: the follower raises it once a folder.
    void setPolling(bool polling);

    static QString pollingNote();

private:
    QString outcome_;
    QString choice_;
    bool noteShown_ = false;
};

}  // namespace app
