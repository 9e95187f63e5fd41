#pragma once
// The host calls under the path rules, one implementation per backend (posix/HostPosix.cpp,
// win32/HostWin32.cpp). Paths are absolute host paths (HostPath.h). Used inside platform/ only.

#include "FileStamp.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::host {

// True for a directory, links followed.
bool isDirectory(const std::string& path);
// True when a directory holds a subdirectory of exactly this name (links followed), not merely
// one that the host's own lookup takes for it (Windows ignores the case of names).
bool hasSubdirectoryNamed(const std::string& directory, const std::string& name);
// The process's current directory; empty when the host cannot tell.
std::string currentDirectory();
// The path with every link resolved; the path itself when that fails.
std::string realPath(const std::string& path);
// Makes a directory the process's current one. 0 or an error code.
int changeDirectory(const std::string& path);
// The attr:: bits of what a path names, links followed; attr::Invalid when nothing is there.
std::uint32_t attributes(const std::string& path);

// Readies the zone's rules for converting one local time (the POSIX backend reads TZ again when
// another time is asked for, so that stamping many files reads the zone once).
void prepareTimeZone(const StampFields& local);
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
    // The next entry: 0, error::NoMoreFiles at the end, or an error code.
    int next(std::string& name, std::uint32_t& attributes);
    void close();

private:
    struct State;
    std::unique_ptr<State> state_;
    Entries entries_;
};

}  // namespace platform::host
