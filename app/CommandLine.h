#pragma once
// The command line: no arguments, a directory to start in, files of one directory to start with
// selected, or --help and --version. Parsed before anything else; the start follows it in two
// steps, one before the windows exist and one once the main window shows.

#include "platform/HostPath.h"

#include <QString>
#include <string>
#include <vector>

class THauptForm;

namespace app {

class CommandLine {
public:
    enum class Action {
        Start,         // start the windows (in the named directory, if any)
        PrintHelp,     // --help: print helpText() and end with 0
        PrintVersion,  // --version: print versionText() and end with 0
        Refuse,        // an unknown option: print refusal() on standard error and end with 2
    };

    // The arguments after the program's own name, as bytes (UTF-8 on Windows).
    explicit CommandLine(std::vector<std::string> arguments);
    // The arguments of main; on Windows taken from the wide command line.
    static std::vector<std::string> argumentsOf(int argc, char** argv);

    Action action() const { return action_; }
    static QString helpText();
    static QString versionText();
    const QString& refusal() const { return refusal_; }

    // The names given, as they were given.
    const std::vector<std::string>& names() const { return names_; }
    // The host directory to start in; empty for the current one.
    const platform::HostPath& startDirectory() const { return directory_; }
    // The names in it to select.
    const std::vector<std::string>& startFiles() const { return files_; }
    // Why the named start cannot be followed, for one message before the bare start; empty when
    // it can.
    const QString& problem() const { return problem_; }

    // Before the windows exist: enters the start directory, so that the lists and the tree begin
    // there as they begin in the current directory. When it cannot be entered, that becomes the
    // problem and the start is the bare one.
    void enterStartDirectory();
    // Once the main window shows: selects the named files, then shows the problem, if any, or
    // names the files the list does not show.
    void finishStart(THauptForm& form) const;
    // The same, once the main window has first been painted: a message then shows above it, not
    // on an empty screen before it. The command line must live until then.
    void finishStartOnceShown(THauptForm& form) const;

    // The text for a message box: column-aligned lines ("  TERM    what it does") as
    // "TERM: what it does", their continuation lines joined to them.
    static QString plainLines(const QString& text);

    // Prints text on standard output (Windows: the console the program was started from, else
    // a message box); `error` prints on standard error instead.
    static void print(const QString& text, bool error = false);

private:
    void refuseStart(const QString& why);

    Action action_ = Action::Start;
    QString refusal_;
    std::vector<std::string> names_;
    platform::HostPath directory_;
    std::vector<std::string> files_;
    QString problem_;
};

}  // namespace app
