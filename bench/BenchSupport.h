#pragma once
// Small helpers shared by the benchmarks: a temporary directory, the median of runs, the drive set-up,
// and the raw directory reads and path-only stamps the baselines are made of.

#include "platform/DriveTable.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bench {

// The raw loop of path-only stamps over names of one directory, as stamping did before its
// read-back: a path-only openat, fstat, utimensat through that handle and close; with
// `withHandle`, also the file handle (name_to_handle_at) each stamp takes for its undo.
inline void stampByPathHandles(int dirFd, const std::vector<std::string>& names, const timespec* times,
                               bool withHandle = false)
{
    alignas(file_handle) unsigned char storage[sizeof(file_handle) + 128];
    auto* handle = reinterpret_cast<file_handle*>(storage);
    for (const std::string& name : names) {
        const int fd = ::openat(dirFd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            if (withHandle) {
                int mountId = 0;
                handle->handle_bytes = 128;
                ::name_to_handle_at(fd, "", handle, &mountId, AT_EMPTY_PATH);
            }
            ::utimensat(fd, "", times, AT_EMPTY_PATH);
        }
        ::close(fd);
    }
}

// A temporary directory removed at the end.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "stempelix-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Median wall time of `runs` calls of fn, in milliseconds.
inline double medianMs(int runs, const std::function<void()>& fn)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs every variant once to warm the caches, then measures them in rounds that take turns going
// first, so that none always inherits the journal work of another; gives each one's median in ms.
inline std::vector<double> alternatingMediansMs(const std::vector<std::function<void()>>& variants, int rounds = 6)
{
    for (const auto& v : variants)
        v();
    const std::size_t n = variants.size();
    std::vector<std::vector<double>> times(n);
    for (int round = 0; round < rounds; ++round)
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t v = (static_cast<std::size_t>(round) + k) % n;
            times[v].push_back(medianMs(3, variants[v]));
        }
    std::vector<double> medians;
    for (std::vector<double>& t : times) {
        std::sort(t.begin(), t.end());
        medians.push_back((t[t.size() / 2 - 1] + t[t.size() / 2]) / 2);
    }
    return medians;
}

// 15 June 2021 12:34:56 local time plus `step` two-second steps, as the program's date-time value
// and as the instant a file then shows: each run of a stamping benchmark stamps a time of its own.
inline double chosenValue(int step)
{
    using namespace std::chrono;
    const auto days = (sys_days(year(2021) / June / 15) - sys_days(year(1899) / December / 30)).count();
    return static_cast<double>(days) + (12 * 3600 + 34 * 60 + 56 + 2 * step) / 86400.0;
}

inline std::time_t chosenInstant(int step)
{
    std::tm tm{};
    tm.tm_year = 121;
    tm.tm_mon = 5;
    tm.tm_mday = 15;
    tm.tm_hour = 12;
    tm.tm_min = 34;
    tm.tm_sec = 56 + 2 * step;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Qt's offscreen platform unless the caller chose one; call before the QApplication exists.
inline void useOffscreenPlatform()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

inline bool isDots(const char* n)
{
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}

// Reads one directory whole and returns its subdirectories, as the directory reports their type.
inline std::vector<std::string> subdirectories(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_type == DT_DIR && !isDots(e->d_name))
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

// Reads a directory until its first subdirectory.
inline bool hasSubdirectory(const std::string& dir)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return false;
    bool found = false;
    while (dirent* e = ::readdir(d))
        if (e->d_type == DT_DIR && !isDots(e->d_name)) {
            found = true;
            break;
        }
    ::closedir(d);
    return found;
}

// Makes a host directory the only drive, C:, and enters it.
inline void useAsDriveC(const std::string& dir)
{
    platform::DriveTable table;
    platform::Drive drive;
    drive.hostRoot = dir;
    table.set('C', drive);
    if (::chdir(dir.c_str()) != 0)
        throw std::runtime_error("cannot enter " + dir);
    platform::FileSystem::instance().installDriveTable(table);
}

// Leaves the benchmark's directory and gives the host's drives back.
inline void restoreHostDrives()
{
    if (::chdir("/") != 0)
        return;
    platform::FileSystem::instance().installDriveTable(platform::hostDriveTable());
}

}  // namespace bench
