#pragma once
// Reading and setting a file's last-write time, and nothing else of it: not its contents, size,
// attributes or access time. The file is never created, truncated or written; on POSIX it is
// never even opened, on Windows (which sets times through a handle only) it is opened for
// writing only once a look at it found nothing to refuse.

#include "DirectoryHandle.h"
#include "FileStamp.h"
#include "FileTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Every stamp is read back from the very handle it was set through: stored as asked, or rounded
// to the volume's resolution (FAT 2 s, exFAT 10 ms, NTFS 100 ns), is a success and `stamped`
// records the stored time; anything else fails with NotStored, the file's old time put back where
// it changed. A time outside what the volume stores is refused before stamping (BeyondVolume).

// Sets the last-write time of the file `name` in `directory` to a stamp read as local time.
// The name is taken exactly as given (never matched by letter case) and must be a bare name.
// The name is looked at first, and stamped only when nothing refuses it (see the file's head on
// opening). A regular file is stamped itself, a symbolic link's target when that is a regular
// file; a directory, FIFO, socket or device is refused, as is a read-only file (no write bit, the
// read-only attribute on Windows), whatever the caller's privileges. The result is 0 or an error
// code (Errors.h): AccessDenied for a read-only file, IsDirectory for a directory, InvalidArgument
// for another kind of entry, an invalid name or stamp, BadHandle without an open directory, else
// the system's code (NotFound, Unchangeable for an immutable or append-only file, NotPermitted
// where only the owner may set its times, ReadOnlyVolume, Busy for a file another program holds
// on Windows, ...).
int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp);

// The same, and on success `stamped` tells what was changed, so that it can be taken back.
int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp,
                     StampedFile& stamped);

// What one stamp of a listed name gives the file: a modification time to the nanosecond, or one
// worked out from the file's own modification time as the stamp's look finds it (a shift); and,
// where a look that read the file moved its access time, the access time to put back in the
// same call.
struct StampTimes {
    FileTime modified;
    std::function<std::optional<FileTime>(const FileTime& own)> fromOwn;  // set: used in place of `modified`
    std::optional<FileTime> accessed;
};

// The same for a name as a listing showed it, with an instant: the name must still be the entry
// `listed` records (device, inode, whether it is a link) and a link must still reach the file it
// reached then; else the result is Stale ("replaced since it was shown") and nothing is set. A
// link is followed only where `listed` records one. An identity that is not `known` compares
// nothing. A time `fromOwn` gives no instant for is refused with OutOfRange.
int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, const FileIdentity& listed,
                     const StampTimes& times, StampedFile& stamped);

// The same for a directory, as the subfolder command gives each folder the time of its newest
// file: only a directory is stamped (anything else is refused with NotDirectory), "." being
// `directory` itself, by the same look, identity check, link rule and read-back as a file; a
// directory without a write bit is refused as read-only (AccessDenied). Nowhere else are
// directories stamped. `stamped` records that a directory was stamped, so taking it back stamps
// only a directory too.
int setDirectoryLastWriteTime(const DirectoryHandle& directory, const std::string& name, const FileIdentity& listed,
                              const StampTimes& times, StampedFile& stamped);

// Takes a stamp back: gives the file `name` in `directory` its previous time again, exactly (to
// the nanosecond; Windows keeps 100 ns), by the same path and with the same refusals as
// setLastWriteTime. Only where the name is still the entry it was, reaches the same file (device,
// inode and the file handle where the file system gives one, else the size) and that file still
// carries the stamped time; else the result is Stale and nothing is set.
int restoreLastWriteTime(const DirectoryHandle& directory, const std::string& name, const StampedFile& stamped);

// The last-write time of the file `name` in `directory` (a link's target), looked at by name,
// never opened for reading or writing. 0 or an error code (InvalidArgument for an invalid name,
// BadHandle without an open directory, NotFound where only a twin in other case is there).
int getLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileTime& time);

// The same for a name as a listing showed it, by the stamp's own look: the time of the very
// object the list showed at that name, reached by the stamp's rules for links (StrangersLink for
// another user's link in a shared directory); Stale where the name is no longer `listed`.
int getLastWriteTime(const DirectoryHandle& directory, const std::string& name, const FileIdentity& listed,
                     FileTime& time);

// For tests: called after the name has been looked at and before its time is set (or, for a
// file read, before it is opened for reading), so a test can change the entry in between. Empty
// by default.
void setBetweenLookAndStamp(std::function<void()> step);

// For tests: called after each setting of the time and before it is read back, told whether
// the access time was given in that call, so a test can play a volume that drops or cuts it.
// Empty by default.
void setBetweenStampAndReadBack(std::function<void(bool accessTimeGiven)> step);

}  // namespace platform
