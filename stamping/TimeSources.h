#pragma once
// The times a command gives each file: one chosen time for all, each photo's capture date, each
// file's own time moved by a span.

#include "platform/DirectoryHandle.h"
#include "platform/FileTimeShift.h"
#include "platform/LastWriteTime.h"

#include <optional>
#include <string>

namespace stamping {

// What a command gives one file: the times to stamp it with (none: refused as "no valid time"),
// or, `withoutDate`, nothing: the file is left alone and named once at the end.
struct ListedFileTimes {
    std::optional<platform::StampTimes> times;
    bool withoutDate = false;
};

// The times a chosen date-time value gives every file: its instant at two-second resolution
// (see platform::instantOfDateTime), worked out once for a whole command; none outside the years
// a stamp holds.
std::optional<platform::StampTimes> chosenStampTimes(double value);

#ifdef STEMPELIX_HAVE_CAPTURE_DATE
// "Aufnahmedatum verwenden" for one listed file: its capture date, with the access time the look
// saw to be put back in the stamp. Left alone (withoutDate) when it holds none or one outside the
// dialog's years (1980 to 2099), cannot be read (also when the stamping rules refuse it:
// read-only, no regular file, another user's link), or is no longer the file the list showed:
// that is judged before anything is read.
ListedFileTimes captureDateTimes(const platform::DirectoryHandle& directory, const std::string& name,
                                 const platform::FileIdentity& listed);
#endif

// "Um Zeitspanne verschieben": every file's own time moved by the span, worked out from the time
// the stamp's own look finds, so nanoseconds are kept and nothing can come between.
ListedFileTimes shiftedTimes(const platform::TimeSpan& span);

}  // namespace stamping
