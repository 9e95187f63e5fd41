// Capture dates read as the program reads them (a checked open for reading, then the reader of
// the file's kind), each set against a raw openat, pread and close of what that kind needs, all
// with a warm cache:
// - 2 000 small JPEGs (about 30 KiB each, Exif with date, sub-seconds and offset) against their
//   first 64 KiB;
// - HEIC grid images (2 x 2 tiles, tagged by exiftool) against the boxes up to the end of meta
//   and the Exif item;
// - MP4 movies with the movie header at the start and at the end against each top-level box's
//   header up to the movie header and the movie header itself.
// The HEIC and MP4 sets are links to one file each (the content is the same, the names are not).
#include "BenchSupport.h"
#include "ContainerFixtures.h"
#include "ExifFixtures.h"
#include "photo/CaptureDate.h"
#include "platform/DirectoryHandle.h"
#include "platform/LastWriteTime.h"
#include "platform/ReadOnlyFile.h"
#include "stamping/StampCommand.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kJpegTarget = 3.0;
constexpr double kContainerTarget = 2.0;

using container_fixtures::Extent;

// Reads `parts` of every file raw; the bytes read.
std::size_t rawParts(const std::string& dir, const std::vector<std::string>& names, const std::vector<Extent>& parts)
{
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::uint64_t largest = 0;
    for (const Extent& p : parts)
        largest = std::max(largest, p.length);
    std::vector<char> buffer(static_cast<std::size_t>(largest));
    std::size_t total = 0;
    for (const std::string& name : names) {
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC);
        for (const Extent& p : parts) {
            const ssize_t n = ::pread(fd, buffer.data(), static_cast<std::size_t>(p.length), static_cast<off_t>(p.offset));
            total += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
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

std::uint64_t bytesReadFor(const platform::DirectoryHandle& dir, const std::string& name)
{
    platform::ReadOnlyFile file;
    std::uint64_t read = 0;
    if (file.open(dir, name) == 0)
        photo::captureDateOfFile(file, &read);
    return read;
}

struct Set {
    std::string label;
    std::vector<std::string> names;
    std::vector<Extent> parts;  // empty: the first 64 KiB
    double target = kContainerTarget;
};

// Links `count` names to one file; their names.
std::vector<std::string> linksTo(const std::string& dir, const std::string& file, const char* pattern, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        ::link((dir + "/" + file).c_str(), (dir + "/" + name).c_str());
        names.emplace_back(name);
    }
    return names;
}

}  // namespace

// "Aufnahmedatum verwenden" over the JPEGs as the command runs it on one thread, beside its two
// parts alone: the reader of each file and the stamp of each file with the date read.
void commandBesideReaderAndStamp(const platform::DirectoryHandle& held, const std::vector<std::string>& names)
{
    std::vector<std::string> listed;
    std::vector<platform::FileIdentity> identities;
    held.listFiles(listed, &identities);
    std::map<std::string, platform::FileIdentity> identityOf;
    for (std::size_t i = 0; i < listed.size(); ++i)
        identityOf[listed[i]] = identities[i];
    stamping::NamedFiles files(held);
    for (const std::string& name : names)
        files.add(name, identityOf[name]);
    std::vector<photo::CaptureLook> looks(names.size());
    const auto reader = [&] {
        for (std::size_t i = 0; i < names.size(); ++i)
            photo::lookAtCaptureDate(held, names[i], identityOf[names[i]], looks[i]);
    };
    reader();
    const auto stamp = [&] {
        platform::StampedFile stamped;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (looks[i].captured)
                platform::setLastWriteTime(held, names[i], identityOf[names[i]],
                                           {looks[i].captured->instant, {}, looks[i].accessed}, stamped);
    };
    std::size_t changed = 0;
    const auto command = [&] {
        ::setenv("STEMPELIX_STAMP_WORKERS", "0", 1);
        stamping::StampUndo record;
        changed = stamping::StampCommand(files,
                                         [&held](const stamping::CommandFile& file) {
                                             return stamping::captureDateTimes(held, file.name, file.listed);
                                         })
                      .run(record, {})
                      .changed;
        ::unsetenv("STEMPELIX_STAMP_WORKERS");
    };
    const std::vector<double> ms = bench::alternatingMediansMs({reader, stamp, command}, 4);
    const double ratio = ms[2] / (ms[0] + ms[1]);
    std::printf("Aufnahmedatum verwenden over %zu JPEGs: %.1f ms (%zu changed); reader %.1f ms + stamp %.1f ms\n",
                names.size(), ms[2], changed, ms[0], ms[1]);
    std::printf("  %.1f us a file beside %.1f us reader and %.1f us stamp: ratio %.2f (target at most 1.20): %s\n",
                1000.0 * ms[2] / names.size(), 1000.0 * ms[0] / names.size(), 1000.0 * ms[1] / names.size(), ratio,
                ratio <= 1.2 ? "met" : "MISSED");
}

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    bench::TempDir tmp;
    const std::string& dir = tmp.path();
    std::vector<Set> sets;

    Set jpegs{"JPEGs (about 30 KiB)", {}, {}, kJpegTarget};
    using namespace photo_fixtures;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.jpg", i);
        char date[32];
        std::snprintf(date, sizeof date, "2024:05:%02d %02d:%02d:%02d", 1 + i % 28, i % 24, i % 60, (i * 7) % 60);
        std::string content = jpeg(tiff(dated(date, std::to_string(i % 1000), "+02:00")));
        // Image data after the scan's start, as a small photo carries.
        content.insert(content.size() - 2, std::string(30 * 1024, '\x5A'));
        std::ofstream(dir + "/" + name, std::ios::binary) << content;
        jpegs.names.emplace_back(name);
    }
    jpegs.parts = {{0, 64 * 1024}};
    sets.push_back(jpegs);

    namespace cf = container_fixtures;
    if (cf::haveTools()) {
        const int links = count / 2;
        // A HEIC grid of four 512 x 512 tiles of noise, as a phone's picture is tiled.
        const std::string png = dir + "/tile.png";
        const std::string tile = dir + "/tile.heic";
        const std::string grid = dir + "/grid.heic";
        if (cf::run("ffmpeg -v error -y -f lavfi -i color=gray:size=512x512,noise=alls=40:allf=t -frames:v 1 " +
                    cf::quoted(png)) &&
            cf::run("heif-enc -q 90 " + cf::quoted(png) + " -o " + cf::quoted(tile))) {
            cf::writeFile(grid, cf::gridHeicFrom(cf::contentOf(tile)));
            if (cf::tag(grid, "'-ExifIFD:DateTimeOriginal=2024:05:17 14:07:58' '-ExifIFD:OffsetTimeOriginal=+02:00'"))
                sets.push_back({"HEIC grids (" + std::to_string(cf::contentOf(grid).size() / 1024) + " KiB)",
                                linksTo(dir, "grid.heic", "IMG_%04d.heic", links), cf::neededParts(cf::contentOf(grid))});
        }
        // Ten seconds of noise at 640 x 480, the movie header at the end (as phones write it) and
        // at the start.
        const std::string end = dir + "/end.mp4";
        const std::string start = dir + "/start.mp4";
        const std::string movie = "ffmpeg -v error -y -f lavfi -i testsrc=size=640x480:rate=30,noise=alls=20:allf=t -t 10 "
                                  "-c:v mpeg4 -q:v 4 -metadata creation_time=2024-05-17T12:07:58Z ";
        if (cf::run(movie + cf::quoted(end)) && cf::run(movie + "-movflags +faststart " + cf::quoted(start))) {
            for (const auto& [file, where] : {std::pair{std::string("end.mp4"), "at the end"},
                                              std::pair{std::string("start.mp4"), "at the start"}}) {
                const std::string content = cf::contentOf(dir + "/" + file);
                sets.push_back({"MP4s (" + std::to_string(content.size() >> 20) + " MiB, movie header " + where + ")",
                                linksTo(dir, file, (file.substr(0, file.find('.')) + "_%04d.mp4").c_str(), links),
                                cf::neededParts(content)});
            }
        }
    } else {
        std::printf("heif-enc, ffmpeg or exiftool missing: JPEGs only\n");
    }

    platform::DirectoryHandle held;
    if (held.open(dir) != 0) {
        std::fprintf(stderr, "cannot open %s\n", dir.c_str());
        return 1;
    }
    std::printf("read with %s\n", photo::metadataLibrary().c_str());
    bool allFound = true;
    for (const Set& set : sets) {
        std::uint64_t needed = 0;
        for (const Extent& p : set.parts)
            needed += p.length;
        rawParts(dir, set.names, set.parts);  // warms the cache for both
        int found = 0;
        const std::vector<double> ms = bench::alternatingMediansMs(
            {[&] { rawParts(dir, set.names, set.parts); }, [&] { found = captureDates(held, set.names); }}, 4);
        const double ratio = ms[1] / ms[0];
        std::printf("%zu %s: %.1f ms (%d found, %llu bytes read of each); raw read of %zu parts, %llu bytes: %.1f ms\n",
                    set.names.size(), set.label.c_str(), ms[1], found,
                    static_cast<unsigned long long>(bytesReadFor(held, set.names.front())), set.parts.size(),
                    static_cast<unsigned long long>(needed), ms[0]);
        std::printf("  ratio %.2f (target at most %.2f): %s\n", ratio, set.target, ratio <= set.target ? "met" : "MISSED");
        allFound = allFound && found == static_cast<int>(set.names.size());
    }
    commandBesideReaderAndStamp(held, sets.front().names);
    return allFound ? 0 : 1;
}
