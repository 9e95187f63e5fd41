#pragma once
// The host calls under the path rules, one implementation per backend (posix/HostPosix.cpp,
// win32/HostWin32.cpp). Paths are absolute host paths (HostPath.h). Used inside platform/ only.

#include "FileTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::host {

// True for a directory, links followed.
bool isDirectory(const std::string& path);
// True when a directory holds a subdirectory of exactly this name (links followed), not merely
// one that the host's own lookup takes for it (Windows ignores the case of names).
bool hasSubdirectoryNamed(const std::string& directory, const std::string& name);
// A directory's link count and the device of its file system, links followed. 0 or an error code.
int directoryLinks(const std::string& path, std::uint64_t& device, std::uint64_t& links);
// True when the file system holding a path keeps each directory's link count at two plus its
// number of subdirectories (ext2/3/4, XFS, tmpfs); false for every other one and on failure.
bool countsSubdirectoryLinks(const std::string& path);
// The process's current directory; empty when the host cannot tell.
std::string currentDirectory();
// The path with every link resolved; the path itself when that fails.
std::string realPath(const std::string& path);
// Makes a directory the process's current one. 0 or an error code.
int changeDirectory(const std::string& path);
// The attr:: bits of what a path names, links followed; attr::Invalid when nothing is there.
std::uint32_t attributes(const std::string& path);

// Held directories, DirectoryHandle's host half. Every call takes the host's own handle
// (NativeHandle, kNoHandle for none) and gives 0 or an error code.
// Opens a directory ("." the current one). For DirectoryUse::Enter, one that may be entered but
// not read is held all the same; its listing then fails with AccessDenied.
int openDirectory(const std::string& path, DirectoryUse use, NativeHandle& handle);
// Opens the subdirectory `name` (exactly as spelt, links followed) of a held directory whose host
// path is `directoryPath`, without resolving the path again where the host can.
int openSubdirectory(NativeHandle directory, const std::string& directoryPath, const std::string& name,
                     DirectoryUse use, NativeHandle& handle);
// directoryLinks for the subdirectory `name` of a held directory.
int subdirectoryLinks(NativeHandle directory, const std::string& name, std::uint64_t& device, std::uint64_t& links);
// Makes a held directory the process's current one, wherever it is now; Stale where the host can
// no longer tell a path that reaches it (Wine after a rename).
int enterDirectory(NativeHandle handle);
// A second handle on the same directory; `copy` is set only on success.
int duplicateDirectory(NativeHandle handle, NativeHandle& copy);
void closeDirectory(NativeHandle handle);
// True when two held handles are the same directory (device and inode, volume and file index).
bool sameDirectory(NativeHandle a, NativeHandle b);
// Which directory a held handle is. 0 or an error code.
int directoryIdentity(NativeHandle handle, DirectoryIdentity& identity);
// False where the volume of a held directory tells nothing of changes made elsewhere (network
// and FUSE volumes), so that only reading it again shows them.
bool givesChangeNotices(NativeHandle handle);
// DirectoryHandle::listFiles of a held directory: each name to `sink`, with its identity when
// `withIdentities`.
int listFiles(NativeHandle handle, ListedFileSink& sink, bool withIdentities);

// What one stamp asks of setLastWriteTime beside the name and the time.
struct StampRequest {
    const FileIdentity* listed = nullptr;     // the name must still be the entry listed (else Stale)
    const StampedFile* expected = nullptr;    // a stamp taken back: the name must still be the
                                              // entry stamped and reach the file it stamped,
                                              // with the time it gave (else Stale)
    StampedFile* done = nullptr;              // learns what was changed
    const std::function<void()>* betweenLookAndStamp = nullptr;  // a test's step, run after the
                                                                 // look and before the time is set
    // A test's step, run after each setting of the time and before it is read back; told whether
    // the access time was given in that call.
    const std::function<void(bool accessTimeGiven)>* betweenStampAndReadBack = nullptr;
    // Where set, gives the modification time from the file's own as the look found it, in place
    // of the time asked (nullopt: refused with OutOfRange).
    const std::function<std::optional<FileTime>(const FileTime& own)>* fromOwn = nullptr;
    const FileTime* accessed = nullptr;  // set as the access time in the same call; else the one
                                         // the look saw is given again
    // A directory is stamped, never a file, and "." names the directory given itself: for the
    // subfolder command's folder times only. A stamp taken back follows its record's kind.
    bool directory = false;
};
// The test's step between a look and what follows it (setBetweenLookAndStamp), for the reading
// of a looked-at file too; null when none is set.
const std::function<void()>* stepBetweenLookAndUse();

// Sets the last-write time of the file `name` in the directory `directory` to `time`, by
// LastWriteTime.h's rules.
int setLastWriteTime(NativeHandle directory, const std::string& name, const FileTime& time,
                     const StampRequest& request);
// getLastWriteTime of LastWriteTime.h, by name and for a listed name.
int getLastWriteTime(NativeHandle directory, const std::string& name, FileTime& time);
int getLastWriteTime(NativeHandle directory, const std::string& name, const FileIdentity& listed, FileTime& time);

// The zone the host converts by now, as something to compare: TZ on POSIX (nullopt when unset),
// the test's rule or the system's zone on Windows. A cached conversion holds while it is the same.
std::optional<std::string> zoneIdentity();
// Loads the zone's rules afresh for the conversions that follow.
void loadTimeZone();
// Offset east of UTC, in seconds, that the zone's rules give at an instant (seconds since 1970).
long zoneOffsetAt(std::int64_t instant);

// The subdirectories of one directory (links followed) read entry by entry, in the order the host
// gives, "." and ".." included, with attributes as cheap as the host gives them. Names that the
// path form cannot hold (a '\' in a POSIX name) are left out.
class DirectoryReader {
public:
    DirectoryReader();
    ~DirectoryReader();
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    // 0 or an error code.
    int open(const std::string& path);
    // Reads a held directory, taking its handle over (it is closed with the reader).
    int open(NativeHandle directory);
    // The next entry: 0, error::NoMoreFiles at the end, or an error code.
    int next(std::string& name, std::uint32_t& attributes);
    // The same, looking at no more than `budget` entries (it learns how many are left):
    // error::TryAgain when they ran out first; the next call goes on where this one stopped.
    int next(std::string& name, std::uint32_t& attributes, std::size_t& budget);
    void close();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The walk below a directory (SubfolderWalk.h), its host half.
// What the walk's subdirectories must share with its top: the volume, on Linux the very mount.
struct WalkedVolume {
    std::uint64_t device = 0;
    std::uint64_t mount = 0;          // the mount's id; 0 where the host tells none
    bool entriesCarryInodes = false;  // its directory entries tell the files' identities
};
// The volume and the identity of a held directory where a walk starts.
int startWalk(std::intptr_t handle, WalkedVolume& volume, DirectoryIdentity& identity);
// Reads a directory for a walk: the names the file list would show there with their identities
// (as listFiles gives them), and the names of its subdirectories that the walk enters (not
// hidden, no links). `own`: the handle was opened for this reading and may be read from itself;
// else a reading handle of its own is opened.
int readWalkedDirectory(std::intptr_t handle, bool own, const WalkedVolume& volume, std::vector<std::string>& files,
                        std::vector<FileIdentity>& identities, std::vector<std::string>& subdirectories);
// Opens the subdirectory `name` of a held directory for reading, relative to it and never through
// a link; CrossDevice where it lies on another volume than `volume` (a mount point), NotDirectory
// where it is no directory of its own. `identity` learns which directory it is.
int openWalkedSubdirectory(std::intptr_t parent, const std::string& name, const WalkedVolume& volume,
                           std::intptr_t& handle, DirectoryIdentity& identity);
// Opens a walked directory again relative to its parent, for names relative to it, never through
// a link; Stale where `name` is no longer the directory `expected` names.
int reopenWalkedDirectory(std::intptr_t parent, const std::string& name, const DirectoryIdentity& expected,
                          std::intptr_t& handle);

}  // namespace platform::host
