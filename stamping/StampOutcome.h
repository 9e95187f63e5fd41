#pragma once
// What a stamping command or its undo did, as counts and the names of the files it left: the
// window words them.

#include <cstddef>
#include <string>
#include <vector>

namespace stamping {

// How many names a message or the status line names.
constexpr std::size_t kNamesShown = 5;

// A file a command could not stamp: its name as messages give it ("name", or "A\B\name" below
// the listed directory), and why: the platform's error code (platform/Errors.h), or
// `noValidTime` when the time source gave no time the stamp can hold.
struct RefusedFile {
    std::string shownName;
    int error = 0;
    bool noValidTime = false;
};

struct StampOutcome {
    std::size_t changed = 0;
    std::size_t notChanged = 0;
    std::size_t notTried = 0;               // left when "Abbrechen" stopped the command
    bool skippedAll = false;                // "Alle überspringen" was chosen
    std::vector<std::string> firstRefused;  // the first names of those not changed, in list order
    // Files the command left alone without asking because they hold no date.
    std::size_t withoutDate = 0;
    std::vector<std::string> firstWithoutDate;
    // Files it left alone without asking for a reason of their own (read-only, replaced since
    // they were shown, …): by the platform's error code, in the order first met.
    struct LeftAlone {
        int error = 0;
        std::size_t count = 0;
        std::vector<std::string> firstNames;
    };
    std::vector<LeftAlone> leftAlone;
    // Directories below the listed one that were no longer the ones counted: their files were
    // counted as not changed, and nothing was asked about them. By path, in list order.
    std::vector<std::string> lostFolders;

    void refused(const std::string& name);
    void leftWithoutDate(const std::string& name);
    void leftAloneFor(int error, const std::string& name);
    std::size_t leftAloneCount() const;
};

struct UndoOutcome {
    std::size_t reset = 0;
    std::size_t resetFolders = 0;  // of those reset, folders (the subfolder command's folder times)
    std::size_t notReset = 0;
    std::size_t notTried = 0;  // left to take back when "Abbrechen" stopped it
    // The files not reset, by their paths below the listed directory, in list order; and the
    // directories no longer the same, whose files were left alone.
    std::vector<std::string> notResetNames;
    std::vector<std::string> foldersReplaced;
};

}  // namespace stamping
