#pragma once
// The times a command gives each file: one chosen time for all, each photo's capture date, each
// file's own time moved by a span.

#include "platform/DirectoryHandle.h"
#include "platform/FileTimeShift.h"
#include "platform/LastWriteTime.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace stamping {

// What a command gives one file: the times to stamp it with (none: refused as "no valid time"),
// or, `withoutDate`, nothing: the file is left alone and named once at the end, under its reason:
// `leftAloneError` 0 when it holds no date, else why it could not be read (platform/Errors.h:
// read-only, replaced since it was shown, …).
struct ListedFileTimes {
    std::optional<platform::StampTimes> times;
    bool withoutDate = false;
    int leftAloneError = 0;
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

// "Datum aus dem Namen": the local date and time the file's name holds (photo/NameDate.h),
// exact to the second (and a Pixel's milliseconds); left alone when the name holds none.
ListedFileTimes nameDateTimes(const std::string& name);

// A chosen date-time value as an instant exact to the second (not to two seconds as a stamp of
// the chosen time); none outside the years a stamp holds.
std::optional<platform::FileTime> exactInstantOfDateTime(double value);

// "Zeitfolge": the file at `index` in list order gets `first` plus `index` steps of
// `stepSeconds`, exactly; none (refused) where that lies outside the years a stamp holds.
std::optional<platform::StampTimes> sequenceTimes(const platform::FileTime& first, std::int64_t stepSeconds,
                                                  std::size_t index);

// "Um Zeitspanne verschieben": every file's own time moved by the span, worked out from the time
// the stamp's own look finds, so nanoseconds are kept and nothing can come between.
ListedFileTimes shiftedTimes(const platform::TimeSpan& span);

}  // namespace stamping
