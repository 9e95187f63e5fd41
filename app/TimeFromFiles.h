#pragma once
// The commands that take the time from the files themselves: a file's own time as the chosen
// time, each photo's capture date, each file's own time moved by a span.

#include <QString>
#include <string>

namespace platform {
class DirectoryHandle;
}
class TForm1;

// The modification time of the listed file `name` becomes the chosen time, as if set in the
// date and time dialog: the dialog's controls and caption show it. The file is looked at, never
// opened. A time that cannot be read, or lies outside the dialog's years, shows one message and
// the chosen time stays. True when the time was taken.
bool TakeTimeOfListedFile(const platform::DirectoryHandle& directory, const std::string& name, TForm1& dialog);
