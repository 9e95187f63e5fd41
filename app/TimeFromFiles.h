#pragma once
// The commands that take the time from the files themselves: a file's own time as the chosen
// time, each photo's capture date, each file's own time moved by a span.

#include "StampFile.h"
#include "platform/FileTimeShift.h"

#include <QString>
#include <string>

namespace platform {
class DirectoryHandle;
}
class TForm1;

namespace app {

// The modification time of the listed file `name` becomes the chosen time, as if set in the
// date and time dialog: the dialog's controls and caption show it. The file is looked at by the
// stamp's own look (the object the list showed as `listed`, links by the stamp's rules), never
// opened. A time that cannot be read, or lies outside the dialog's years, shows one message and
// the chosen time stays. True when the time was taken.
bool TakeTimeOfListedFile(const platform::DirectoryHandle& directory, const std::string& name,
                          const platform::FileIdentity& listed, TForm1& dialog);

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

}  // namespace app
