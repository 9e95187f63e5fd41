#pragma once
// Helpers for the stamping tests: a time zone set for one test, date-time values, a snapshot of
// everything a stamp must leave alone, files with old times, and a watch on a directory.

#include "DateTimeValues.h"
#include "FixtureVolumes.h"
#include "ScopedTimeZone.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

// A time as one number of nanoseconds, for comparing; past the year 2262 it wraps (computed
// unsigned, so a time that far out still compares equal to itself and unequal to its neighbours).
inline std::int64_t nanoseconds(const timespec& t)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000u +
                                     static_cast<std::uint64_t>(t.tv_nsec));
}

// Everything about a directory entry that stamping must not change, and its modification time.
// Taken with lstat, so a link is seen as itself; contents are read without touching the access time.
struct FileSnapshot {
    bool exists = false;
    unsigned mode = 0;
    std::int64_t size = 0;
    std::uint64_t inode = 0;
    std::int64_t accessNs = 0;
    std::int64_t modificationNs = 0;
    std::string contents;

    static FileSnapshot of(const std::string& path)
    {
        FileSnapshot s;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return s;
        s.exists = true;
        s.mode = st.st_mode;
        s.size = st.st_size;
        s.inode = st.st_ino;
        // Looking into a directory or reading a link sets its access time: not ours to compare.
        if (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode))
            s.accessNs = nanoseconds(st.st_atim);
        s.modificationNs = nanoseconds(st.st_mtim);
        if (S_ISREG(st.st_mode)) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_NOATIME | O_NONBLOCK | O_CLOEXEC);
            char buffer[4096];
            for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                s.contents.append(buffer, static_cast<std::size_t>(n));
            if (fd >= 0)
                ::close(fd);
        }
        return s;
    }
    // The same snapshot with another modification time.
    FileSnapshot modifiedAt(std::int64_t seconds) const
    {
        FileSnapshot s = *this;
        s.modificationNs = seconds * 1'000'000'000;
        return s;
    }
    bool operator==(const FileSnapshot&) const = default;
};

inline void PrintTo(const FileSnapshot& s, std::ostream* os)
{
    if (!s.exists) {
        *os << "{absent}";
        return;
    }
    *os << "{mode " << std::oct << s.mode << std::dec << ", size " << s.size << ", inode " << s.inode << ", atime "
        << s.accessNs << ", mtime " << s.modificationNs << ", contents \"" << s.contents << "\"}";
}

// Every entry below a directory (links not followed), by relative path.
inline std::map<std::string, FileSnapshot> snapshotTree(const std::string& dir)
{
    std::map<std::string, FileSnapshot> entries;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        entries[e.path().lexically_relative(dir).string()] = FileSnapshot::of(e.path().string());
    return entries;
}

// Sets a file's access and modification times, in nanoseconds since 1970.
inline void setFileTimes(const std::string& path, std::int64_t accessNs, std::int64_t modificationNs)
{
    const timespec times[2] = {{static_cast<time_t>(accessNs / 1'000'000'000), static_cast<long>(accessNs % 1'000'000'000)},
                               {static_cast<time_t>(modificationNs / 1'000'000'000),
                                static_cast<long>(modificationNs % 1'000'000'000)}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The times a test file starts with, far from every stamp a test sets.
constexpr std::int64_t kOldAccessNs = 981'173'106'789'000'000;          // 2001-02-03 04:05:06.789 UTC
constexpr std::int64_t kOldModificationNs = 1'015'218'367'123'456'789;  // 2002-03-04 05:06:07.123456789 UTC

// A file below a directory with the given contents and mode, and those old times.
inline std::string makeOldFile(const std::string& dir, const std::string& name, const std::string& contents,
                               unsigned mode = 0644)
{
    const std::string path = FixtureVolumes::makeFile(dir, name, contents);
    ::chmod(path.c_str(), mode);
    setFileTimes(path, kOldAccessNs, kOldModificationNs);
    return path;
}

// Sets a file's immutable and append-only flags as chattr does (FS_IMMUTABLE_FL, FS_APPEND_FL,
// others kept); false where the file system or the test's privileges do not allow it.
inline bool setInodeFlags(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOATIME | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int current = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &current) == 0;
    if (done) {
        current = (current & ~(FS_IMMUTABLE_FL | FS_APPEND_FL)) | flags;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &current) == 0;
    }
    ::close(fd);
    return done;
}

// Records what happens to the entries of some directories from now on: opens, writes, new names.
class DirectoryWatch {
public:
    explicit DirectoryWatch(const std::string& directory) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        add(directory);
    }
    void add(const std::string& directory) { ::inotify_add_watch(fd_, directory.c_str(), IN_ALL_EVENTS); }
    ~DirectoryWatch() { ::close(fd_); }
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;

    // The events since the last call, as "IN_OPEN name" lines; an event on a watched directory
    // itself has no name.
    std::vector<std::string> take()
    {
        std::vector<std::string> events;
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                events.push_back(describe(e->mask) + " " + (e->len ? e->name : ""));
                p += sizeof(inotify_event) + e->len;
            }
        }
        return events;
    }

private:
    static std::string describe(std::uint32_t mask)
    {
        static const std::pair<std::uint32_t, const char*> names[] = {
            {IN_ACCESS, "IN_ACCESS"}, {IN_MODIFY, "IN_MODIFY"},         {IN_ATTRIB, "IN_ATTRIB"},
            {IN_CLOSE_WRITE, "IN_CLOSE_WRITE"}, {IN_CLOSE_NOWRITE, "IN_CLOSE_NOWRITE"}, {IN_OPEN, "IN_OPEN"},
            {IN_MOVED_FROM, "IN_MOVED_FROM"}, {IN_MOVED_TO, "IN_MOVED_TO"}, {IN_CREATE, "IN_CREATE"},
            {IN_DELETE, "IN_DELETE"}};
        std::string text;
        for (const auto& [bit, name] : names)
            if (mask & bit)
                text += (text.empty() ? "" : "|") + std::string(name);
        return text;
    }

    int fd_;
};

// The events that opened an entry.
inline std::vector<std::string> opens(const std::vector<std::string>& events)
{
    std::vector<std::string> found;
    for (const std::string& e : events)
        if (e.find("IN_OPEN") != std::string::npos)
            found.push_back(e);
    return found;
}

}  // namespace testing_support
