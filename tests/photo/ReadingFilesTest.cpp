// Reading capture dates from files: only regular files are opened, for reading only, relative to
// the held directory; the access time the look saw is handed on; the file stays as it was.
#include "DateTimeValues.h"
#include "ExifFixtures.h"
#include "StampTestSupport.h"
#include "photo/CaptureDate.h"
#include "platform/DirectoryHandle.h"
#include "platform/ReadOnlyFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace photo_fixtures;
using testing_support::FixtureVolumes;
using testing_support::utcSeconds;

namespace {

class ReadingFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = FixtureVolumes::makeDir(volumes.base(), "Fotos");
        ASSERT_EQ(held.open(dir), 0);
    }

    std::string write(const std::string& name, const std::string& content)
    {
        const std::string path = FixtureVolumes::join(dir, name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Gives a file an access time long before its modification time, which reading would move
    // on any mount option but noatime.
    static void ageAccessTime(const std::string& path)
    {
        const timespec times[2] = {{1'000'000'000, 111}, {0, UTIME_OMIT}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    FixtureVolumes volumes;
    std::string dir;
    platform::DirectoryHandle held;
};

TEST_F(ReadingFiles, OnlyRegularFilesOpenAndLinksLeadToTheirTarget)
{
    write("foto.jpg", jpeg(tiff(dated("2024:05:17 14:07:58", "", "+02:00"))));
    ::mkfifo(FixtureVolumes::join(dir, "rohr.jpg").c_str(), 0644);
    FixtureVolumes::makeDir(dir, "ordner.jpg");
    ::symlink("foto.jpg", FixtureVolumes::join(dir, "verweis.jpg").c_str());
    ::symlink("rohr.jpg", FixtureVolumes::join(dir, "verweis-rohr.jpg").c_str());
    ::symlink("fehlt.jpg", FixtureVolumes::join(dir, "verwaist.jpg").c_str());
    ::symlink("/dev/zero", FixtureVolumes::join(dir, "null.jpg").c_str());
    ::chmod(write("nurlesen.jpg", jpeg(tiff(dated("2024:05:17 14:07:58")))).c_str(), 0444);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = FixtureVolumes::join(dir, "s.jpg");
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    struct Case {
        const char* name;
        int result;
    };
    const Case cases[] = {
        {"foto.jpg", 0},       {"verweis.jpg", 0},           {"rohr.jpg", EINVAL}, {"verweis-rohr.jpg", EINVAL},
        {"ordner.jpg", EISDIR}, {"verwaist.jpg", ENOENT},    {"null.jpg", EINVAL}, {"s.jpg", EINVAL},
        {"fehlt.jpg", ENOENT},  {"../Fotos/foto.jpg", EINVAL}, {"", EINVAL},
        {"nurlesen.jpg", EACCES},  // a stamp refuses it: not read either, also as root
    };
    for (const Case& k : cases) {
        photo::CaptureLook look;
        // A FIFO opened for reading without O_NONBLOCK would wait for a writer here for ever.
        EXPECT_EQ(photo::lookAtCaptureDate(held, k.name, look), k.result) << k.name;
        if (k.result == 0) {
            ASSERT_TRUE(look.captured) << k.name;
            EXPECT_EQ(look.captured->instant.seconds, utcSeconds(2024, 5, 17, 12, 7, 58)) << k.name;
        }
    }
    ::close(sock);
    platform::ReadOnlyFile unheld;
    EXPECT_EQ(unheld.open(platform::DirectoryHandle(), "foto.jpg"), EBADF);
}

TEST_F(ReadingFiles, TheLookSeesTheAccessTimeAndTheFileStaysUnchanged)
{
    const std::string path = write("foto.jpg", jpeg(tiff(dated("2024:05:17 14:07:58", "5", "+02:00"))));
    ageAccessTime(path);
    const testing_support::FileSnapshot before = testing_support::FileSnapshot::of(path);
    photo::CaptureLook look;
    ASSERT_EQ(photo::lookAtCaptureDate(held, "foto.jpg", look), 0);
    EXPECT_EQ(look.accessed, (platform::FileTime{1'000'000'000, 111}));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(look.modified, (platform::FileTime{st.st_mtim.tv_sec, static_cast<std::int32_t>(st.st_mtim.tv_nsec)}));
    EXPECT_EQ(look.inode, st.st_ino);
    ASSERT_TRUE(look.captured);
    EXPECT_EQ(look.captured->instant, (platform::FileTime{utcSeconds(2024, 5, 17, 12, 7, 58), 500'000'000}));
    const testing_support::FileSnapshot after = testing_support::FileSnapshot::of(path);
    EXPECT_EQ(after.contents, before.contents);
    EXPECT_EQ(after.modificationNs, before.modificationNs);
    EXPECT_EQ(after.mode, before.mode);
}

TEST_F(ReadingFiles, MetadataFarIntoTheFileIsFound)
{
    // A TIFF whose Exif IFD lies behind a long stretch of image data.
    std::string t = tiff(dated("2024:05:17 14:07:58", "", "+02:00"));
    const std::size_t gap = photo::kFirstRead + 4096;
    // Move everything after the header behind the gap: the IFD0 offset in the header says where.
    std::string moved = t.substr(0, 4);
    put32(moved, static_cast<std::uint32_t>(8 + gap));
    moved += std::string(gap, '\x55');
    std::string rest = t.substr(8);
    // Offsets inside the IFDs shift by the gap too: the Exif pointer and both values' offsets.
    auto shift = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(rest[at + static_cast<std::size_t>(i)]);
        v += static_cast<std::uint32_t>(gap);
        for (int i = 0; i < 4; ++i)
            rest[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    shift(2 + 8);            // IFD0's one entry's value: the Exif IFD's offset
    shift(18 + 2 + 8);       // the Exif IFD's first entry (the date): its value's offset
    shift(18 + 2 + 12 + 8);  // and its second (the offset)
    write("gross.tif", moved + rest);
    for (const char* name : {"gross.tif"}) {
        photo::CaptureLook look;
        ASSERT_EQ(photo::lookAtCaptureDate(held, name, look), 0) << name;
        ASSERT_TRUE(look.captured) << name;
        EXPECT_EQ(look.captured->instant.seconds, utcSeconds(2024, 5, 17, 12, 7, 58)) << name;
    }
}

// Files the exiv2 command-line tool writes its metadata into: a PNG with Exif, one with XMP only.
TEST_F(ReadingFiles, PngWithExifOrXmpWrittenByExiv2)
{
    if (std::system("command -v exiv2 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the exiv2 tool is not installed";
    // A 1 x 1 grey PNG.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\0\0\0\0\x3a\x7e\x9b\x55"
                          "\0\0\0\nIDAT\x78\x9c\x63\x60\0\0\0\x02\0\x01\xe2\x21\xbc\x33\0\0\0\0IEND\xae\x42\x60\x82",
                          67);
    struct Case {
        const char* name;
        const char* set;
        std::int64_t seconds;
    };
    const Case cases[] = {
        {"exif.png", "-M'set Exif.Photo.DateTimeOriginal 2024:05:17 14:07:58' -M'set Exif.Photo.OffsetTimeOriginal +02:00'",
         utcSeconds(2024, 5, 17, 12, 7, 58)},
        {"xmp.png", "-M'set Xmp.exif.DateTimeOriginal 2023-11-02T08:09:10-05:00'", utcSeconds(2023, 11, 2, 13, 9, 10)},
    };
    for (const Case& k : cases) {
        const std::string path = write(k.name, png);
        const std::string command = std::string("exiv2 ") + k.set + " '" + path + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        photo::CaptureLook look;
        ASSERT_EQ(photo::lookAtCaptureDate(held, k.name, look), 0) << k.name;
        ASSERT_TRUE(look.captured) << k.name;
        EXPECT_EQ(look.captured->instant.seconds, k.seconds) << k.name;
    }
    write("ohne.png", png);
    photo::CaptureLook look;
    ASSERT_EQ(photo::lookAtCaptureDate(held, "ohne.png", look), 0);
    EXPECT_FALSE(look.captured);
}

}  // namespace

// Some FUSE drivers (ntfs-3g, exfat-fuse) move the access time on a read whatever O_NOATIME says:
// closing the file gives back the time its look saw, and leaves the modification time alone.
TEST_F(ReadingFiles, AnAccessTimeTheReadingMovedGoesBackWhenTheFileCloses)
{
    const std::string path = write("foto.jpg", "Inhalt");
    ageAccessTime(path);
    const testing_support::FileSnapshot before = testing_support::FileSnapshot::of(path);
    {
        platform::ReadOnlyFile file;
        ASSERT_EQ(file.open(held, "foto.jpg"), 0);
        std::string bytes;
        ASSERT_EQ(file.read(0, 6, bytes), 0);
        EXPECT_EQ(bytes, "Inhalt");
        const timespec touched[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), touched, 0), 0);
        ASSERT_NE(testing_support::FileSnapshot::of(path).accessNs, before.accessNs);
    }
    EXPECT_EQ(testing_support::FileSnapshot::of(path), before);
}
