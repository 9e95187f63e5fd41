#pragma once
// Stamping one listed file with a date and time.

#include "platform/LastWriteTime.h"

#include <QString>
#include <optional>
#include <string>

namespace app {

class StampUndo;

// What the message of a failed stamp offers.
enum class StampFailureChoice {
    OkOnly,             // "OK"
    OkSkipAllOrCancel,  // "OK" goes on, "Alle überspringen" goes on and asks no more, "Abbrechen"
                        // asks to stamp no further file
    NoMessage,          // no message: the user chose "Alle überspringen"
};

// The button that dismissed the message of a failed stamp.
enum class StampFailureAnswer { Ok, SkipAll, Cancel };

// Why a file could not be stamped, from the platform's error code (platform/Errors.h), as the
// third line of "Kann Datei nicht ändern !": "schreibgeschützt", "nicht mehr vorhanden", ...
QString stampRefusalReason(int error);

// What a command gives one listed file: the times to stamp it with (none: refused as "kein
// gültiges Datum"), or, `withoutDate`, nothing: the file is left alone and named once at the end.
struct ListedFileTimes {
    std::optional<platform::StampTimes> times;
    bool withoutDate = false;
};

// The times a chosen date-time value gives every file: its instant at two-second resolution
// (see platform::instantOfDateTime), worked out once for a whole command; none outside the years
// a stamp holds.
std::optional<platform::StampTimes> chosenStampTimes(double value);

// A file's name as messages give it: "name" in the listed directory, "A\B\name" in the directory
// `folder` below it.
std::string shownFileName(const std::string& folder, const std::string& name);

}  // namespace app

// Sets the last-write time of the file `name` in the listed directory `directory` to the times
// given (see platform::StampTimes): none, for a chosen time outside the years a stamp holds, is
// refused as "kein gültiges Datum". The name is the bare name the file list shows, taken exactly
// and reached through the directory the list holds open, so a renamed directory cannot redirect
// it; `listed` is the name's identity as the list read it, and a name that is no longer that object
// (replaced since it was shown) is refused with Stale. On failure shows "Kann Datei nicht ändern !"
// with the name on a second line and the reason on a third, and returns when it is dismissed;
// `answer`, when given, tells which button did. The result is 0 or the system's nonzero error
// code. A file stamped is recorded in `undo`, when given, so that the command can be taken back.
// `folder`, when not empty, is the path of the file's directory below the listed one (parts
// joined by '\'), and the message names the file by its path from there.
int StampFile(const platform::DirectoryHandle& directory, const std::string& name,
              const platform::FileIdentity& listed, const std::optional<platform::StampTimes>& times,
              app::StampFailureChoice choice = app::StampFailureChoice::OkOnly,
              app::StampFailureAnswer* answer = nullptr, app::StampUndo* undo = nullptr,
              const std::string& folder = {});
