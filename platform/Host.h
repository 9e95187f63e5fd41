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
};
// Sets the last-write time of the file `name` in the directory `directory` to `time`, by
// LastWriteTime.h's rules.
int setLastWriteTime(NativeHandle directory, const std::string& name, const FileTime& time,
                     const StampRequest& request);
// getLastWriteTime of LastWriteTime.h.
int getLastWriteTime(NativeHandle directory, const std::string& name, FileTime& time);

// The zone the host converts by now, as something to compare: TZ on POSIX (nullopt when unset),
// the test's rule or the system's zone on Windows. A cached conversion holds while it is the same.
std::optional<std::string> zoneIdentity();
// Loads the zone's rules afresh for the conversions that follow.
void loadTimeZone();
// Offset east of UTC, in seconds, that the zone's rules give at an instant (seconds since 1970).
long zoneOffsetAt(std::int64_t instant);

// One directory read entry by entry, in the order the host gives, "." and ".." included. Names
// that the path form cannot hold (a '\' in a POSIX name) are left out.
class DirectoryReader {
public:
    enum class Entries {
        All,          // every entry that can be looked at, with its attributes
        Directories,  // directories only (links followed); attributes as cheap as the host gives
    };
    explicit DirectoryReader(Entries entries);
    ~DirectoryReader();
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    // 0 or an error code.
    int open(const std::string& path);
    // Reads a held directory, taking its handle over (it is closed with the reader).
    int open(NativeHandle directory);
    // The next entry: 0, error::NoMoreFiles at the end, or an error code.
    int next(std::string& name, std::uint32_t& attributes);
    void close();

private:
    struct State;
    std::unique_ptr<State> state_;
    Entries entries_;
};

}  // namespace platform::host
