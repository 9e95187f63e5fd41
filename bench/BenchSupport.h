#pragma once
// Small timing helpers shared by the benchmarks: a temporary directory and the median of runs.

#include "platform/FileSystem.h"
#include "platform/MountTable.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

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
