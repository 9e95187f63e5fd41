// Capture dates of 2 000 small JPEGs (about 30 KiB each, Exif with date, sub-seconds and offset),
// read as the program reads them (a checked open for reading, exiv2 over the content), against
// the same files' first 64 KiB read by a raw openat, read and close. Both with a warm cache.
#include "BenchSupport.h"
#include "ExifFixtures.h"
#include "photo/CaptureDate.h"
#include "platform/DirectoryHandle.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kTargetRatio = 3.0;

std::size_t rawFirstBytes(const std::string& dir, const std::vector<std::string>& names)
{
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<char> buffer(64 * 1024);
    std::size_t total = 0;
    for (const std::string& name : names) {
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        total += n > 0 ? static_cast<std::size_t>(n) : 0;
        ::close(fd);
    }
    ::close(dirFd);
    return total;
}

int captureDates(const platform::DirectoryHandle& dir, const std::vector<std::string>& names)
{
    int found = 0;
    for (const std::string& name : names) {
        photo::CaptureLook look;
        if (photo::lookAtCaptureDate(dir, name, look) == 0 && look.captured)
            ++found;
    }
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    bench::TempDir tmp;
    std::vector<std::string> names;
    using namespace photo_fixtures;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.jpg", i);
        char date[32];
        std::snprintf(date, sizeof date, "2024:05:%02d %02d:%02d:%02d", 1 + i % 28, i % 24, i % 60, (i * 7) % 60);
        std::string content = jpeg(tiff(dated(date, std::to_string(i % 1000), "+02:00")));
        // Image data after the scan's start, as a small photo carries.
        content.insert(content.size() - 2, std::string(30 * 1024, '\x5A'));
        std::ofstream(tmp.path() + "/" + name, std::ios::binary) << content;
        names.emplace_back(name);
    }
    platform::DirectoryHandle dir;
    if (dir.open(tmp.path()) != 0) {
        std::fprintf(stderr, "cannot open %s\n", tmp.path().c_str());
        return 1;
    }
    rawFirstBytes(tmp.path(), names);  // warms the cache for both
    int found = 0;
    const double raw = bench::medianMs(7, [&] { rawFirstBytes(tmp.path(), names); });
    const double program = bench::medianMs(7, [&] { found = captureDates(dir, names); });
    const double ratio = program / raw;
    std::printf("capture dates of %d JPEGs: %.1f ms (%d found); first 64 KiB read raw: %.1f ms\n", count, program,
                found, raw);
    std::printf("ratio %.2f (target at most %.2f): %s\n", ratio, kTargetRatio, ratio <= kTargetRatio ? "met" : "MISSED");
    return found == count ? 0 : 1;
}
