#pragma once
// The help: where the help file lies, and the small window that shows it.

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QTextBrowser;

namespace app::help {

// The help file beside the program file: the program's path cut after its last "/", "\" or
// ":" (which stays), then "Stempelix.HLP".
std::string helpFileFor(const std::string& programFile);

// The places where the help file may lie, in the order they are tried: beside the program (a
// build tree), then the installed data directory relative to the program's own directory
// (bin/../share/stempelix/). A program file without an absolute directory gives none: the help
// is never looked for in the current directory.
std::vector<std::string> helpFileCandidates(const std::string& programFile);

// The first candidate that is a regular file; when there is none, the installed place, so that
// the viewer names where the file belongs. Empty only when there is no candidate at all.
std::string locateHelpFile(const std::string& programFile);

// Where the help was looked for when `file` cannot be read, in the order tried: every place of
// `programFile` when `file` is one of them, else `file` alone.
std::vector<std::string> searchedPlaces(const std::string& file, const std::string& programFile);

// The help viewer: one window of its own that reads the help file (HTML) anew at each request
// and says so itself when the file cannot be read, naming every place it was looked for.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    HelpViewer();
    // Shows the file at its contents. The result tells whether the file could be read. The
    // places named when it cannot are those of `programFile`, by default the running program.
    bool showContents(const std::string& file, const std::string& programFile = runningProgram());
    static std::string runningProgram();
    QTextBrowser* browser() const { return browser_; }

    // The viewer of the running program, made on first use.
    static HelpViewer& instance();
    // Installs the viewer as the application's help viewer.
    static void install();
    static void destroy();

private:
    QTextBrowser* browser_;
};

}  // namespace app::help
