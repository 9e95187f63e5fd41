#pragma once
// Stamping one listed file with a date and time.

#include <string>

namespace platform {
class DirectoryHandle;
struct FileIdentity;
}
class StampUndo;

// What the message of a failed stamp offers.
enum class StampFailureChoice {
    OkOnly,      // "OK"
    OkOrCancel,  // "OK" goes on, "Abbrechen" asks to stamp no further file
};

// Sets the last-write time of the file `name` in the listed directory `directory` to a date-time
// value, at two-second resolution. The name is the bare name the file list shows, taken exactly
// and reached through the directory the list holds open, so a renamed directory cannot redirect
// it; `listed` is the name's identity as the list read it, and a name that is no longer that object
// (replaced since it was shown) is refused with Stale. On failure shows "Kann Datei nicht ändern !"
// with the name on a second line and returns
// when it is dismissed; with OkOrCancel, `cancelled` tells whether "Abbrechen" dismissed it.
// The result is 0 or the system's nonzero error code. A file stamped is recorded in `undo`,
// when given, so that the command can be taken back.
int StampFile(const platform::DirectoryHandle& directory, const std::string& name,
              const platform::FileIdentity& listed, double value,
              StampFailureChoice choice = StampFailureChoice::OkOnly, bool* cancelled = nullptr,
              StampUndo* undo = nullptr);
