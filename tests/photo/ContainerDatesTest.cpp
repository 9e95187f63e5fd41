// Capture dates of HEIF images and movies as phones and cameras write them (tiled HEIC, movie
// headers at the start and at the end, QuickTime creation dates with their offset, Matroska),
// and of broken and hostile ones: no date, no crash, at most the container limit read.
#include "ContainerFixtures.h"
#include "DateTimeValues.h"
#include "StampTestSupport.h"
#include "photo/CaptureDate.h"
#include "platform/DirectoryHandle.h"
#include "platform/LocalTime.h"
#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#if defined(STEMPELIX_HAVE_HEIF) && defined(STEMPELIX_HAVE_MOVIE_DATES)

using namespace container_fixtures;
using photo::CaptureDate;
using photo::DateSource;
using testing_support::FixtureVolumes;
using testing_support::utcSeconds;

namespace {

const platform::ZoneRule kBerlin{60, 60, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0}};

class ScopedZoneRule {
public:
    explicit ScopedZoneRule(const platform::ZoneRule& rule) { platform::overrideTimeZone(rule); }
    ~ScopedZoneRule() { platform::overrideTimeZone(std::nullopt); }
    ScopedZoneRule(const ScopedZoneRule&) = delete;
    ScopedZoneRule& operator=(const ScopedZoneRule&) = delete;
};

std::string describe(const std::optional<CaptureDate>& d)
{
    return d ? std::to_string(d->instant.seconds) + "." + std::to_string(d->instant.nanoseconds) + " source " +
                   std::to_string(static_cast<int>(d->source))
             : "none";
}

// Overwrites the 32-bit creation time of the first box of `type` (mvhd or mdhd, version 0).
void setCreationTime(std::string& movie, std::string_view type, std::uint32_t value)
{
    const std::size_t body = boxBody(movie, type);
    ASSERT_NE(body, std::string::npos) << type;
    ASSERT_EQ(movie[body], 0) << type << " of version 1";
    for (int i = 0; i < 4; ++i)
        movie[body + 4 + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
}

constexpr std::uint32_t kEpoch1904To1970 = 2082844800u;

class ContainerDates : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveTools())
            GTEST_SKIP() << "heif-enc, ffmpeg or exiftool is not installed (scripts/deps.sh installs them)";
        dir = FixtureVolumes::makeDir(volumes.base(), "Fotos");
        ASSERT_EQ(held.open(dir), 0);
    }

    std::string path(const std::string& name) const { return FixtureVolumes::join(dir, name); }

    // The file's date read through the program's open and from its bytes in memory: both the same.
    std::optional<CaptureDate> dateOf(const std::string& name)
    {
        photo::CaptureLook look;
        EXPECT_EQ(photo::lookAtCaptureDate(held, name, look), 0) << name;
        const std::optional<CaptureDate> fromBytes = photo::captureDateOfBytes(contentOf(path(name)));
        EXPECT_EQ(describe(look.captured), describe(fromBytes)) << name;
        return look.captured;
    }

    // A grid HEIC tagged by exiftool.
    std::string makeGridHeic(const std::string& name, const std::string& tags)
    {
        const std::string plain = path("kachel.heic");
        if (!makeHeif(dir, plain))
            return {};
        const std::string grid = gridHeicFrom(contentOf(plain));
        if (grid.empty())
            return {};
        writeFile(path(name), grid);
        return tag(path(name), tags) ? name : std::string();
    }

    FixtureVolumes volumes;
    std::string dir;
    platform::DirectoryHandle held;
};

struct Expected {
    std::optional<std::int64_t> seconds;
    std::int32_t nanoseconds = 0;
    DateSource source = DateSource::Exif;
};

void expectDate(const std::optional<CaptureDate>& d, const Expected& k, const std::string& label)
{
    ASSERT_EQ(d.has_value(), k.seconds.has_value()) << label << ": " << describe(d);
    if (d) {
        EXPECT_EQ(d->instant, (platform::FileTime{*k.seconds, k.nanoseconds})) << label << ": " << describe(d);
        EXPECT_EQ(d->source, k.source) << label;
    }
}

}  // namespace

TEST_F(ContainerDates, HeifImagesGiveTheirExifDateGridImagesIncluded)
{
    ScopedZoneRule berlin(kBerlin);
    const std::string dated = "'-ExifIFD:DateTimeOriginal=2024:05:17 14:07:58' '-ExifIFD:SubSecTimeOriginal=123' "
                              "'-ExifIFD:OffsetTimeOriginal=+02:00'";
    ASSERT_FALSE(makeGridHeic("kacheln.heic", dated).empty());
    ASSERT_FALSE(makeGridHeic("kacheln-ohne.heic", "-Make=Test").empty());
    ASSERT_TRUE(makeHeif(dir, path("einfach.heic")) && tag(path("einfach.heic"), dated));
    ASSERT_TRUE(makeHeif(dir, path("bild.avif")) && tag(path("bild.avif"), "'-ExifIFD:DateTimeOriginal=2024:12:24 18:00:00'"));
    ASSERT_TRUE(makeHeif(dir, path("xmp.heic")) &&
                tag(path("xmp.heic"), "'-XMP-exif:DateTimeOriginal=2023:11:02 08:09:10-05:00'"));
    ASSERT_TRUE(makeHeif(dir, path("ohne.heic")));
    struct Case {
        const char* name;
        Expected expected;
    };
    const Case cases[] = {
        {"kacheln.heic", {utcSeconds(2024, 5, 17, 12, 7, 58), 123'000'000}},
        {"einfach.heic", {utcSeconds(2024, 5, 17, 12, 7, 58), 123'000'000}},
        {"bild.avif", {utcSeconds(2024, 12, 24, 17, 0, 0)}},  // no offset: local time, winter
        {"xmp.heic", {utcSeconds(2023, 11, 2, 13, 9, 10), 0, DateSource::Xmp}},
        {"kacheln-ohne.heic", {}},
        {"ohne.heic", {}},
    };
    for (const Case& k : cases)
        expectDate(dateOf(k.name), k.expected, k.name);
}

TEST_F(ContainerDates, MoviesGiveTheirRecordingDateWhereverTheMovieHeaderLies)
{
    ScopedZoneRule berlin(kBerlin);
    const std::string utc = "-metadata creation_time=2024-05-17T12:07:58Z";
    ASSERT_TRUE(makeMovie(path("ende.mp4"), utc));
    ASSERT_TRUE(makeMovie(path("anfang.mp4"), utc + " -movflags +faststart"));
    ASSERT_TRUE(makeMovie(path("telefon.3gp"), utc));
    ASSERT_TRUE(makeMovie(path("film.mkv"), utc));
    ASSERT_TRUE(makeMovie(path("ohne.mp4"), ""));
    // The QuickTime creation date with its offset wins over a movie header that says otherwise:
    // written by exiftool (which puts the movie header first) and by ffmpeg (at the end).
    ASSERT_TRUE(makeMovie(path("apple.mov"), "-metadata creation_time=2020-01-01T00:00:00Z") &&
                tag(path("apple.mov"), "'-Keys:CreationDate=2024:05:17 14:07:58+02:00'"));
    ASSERT_TRUE(makeMovie(path("apple-ende.mov"), "-metadata creation_time=2020-01-01T00:00:00Z -movflags use_metadata_tags "
                                                  "-metadata com.apple.quicktime.creationdate=2023-01-02T03:04:05-0800"));
    // A movie header without a time (zero, or the 1970 epoch's zero) leaves the first track's.
    std::string movie = contentOf(path("ende.mp4"));
    setCreationTime(movie, "mvhd", 0);
    writeFile(path("spur.mp4"), movie);
    setCreationTime(movie, "mvhd", kEpoch1904To1970);
    writeFile(path("spur-1970.mp4"), movie);
    setCreationTime(movie, "mdhd", 0);
    writeFile(path("nullen.mp4"), movie);

    struct Case {
        const char* name;
        Expected expected;
    };
    const std::int64_t recorded = utcSeconds(2024, 5, 17, 12, 7, 58);
    const Case cases[] = {
        {"ende.mp4", {recorded, 0, DateSource::MovieHeader}},
        {"anfang.mp4", {recorded, 0, DateSource::MovieHeader}},
        {"telefon.3gp", {recorded, 0, DateSource::MovieHeader}},
        {"film.mkv", {recorded, 0, DateSource::MatroskaDate}},
        {"apple.mov", {recorded, 0, DateSource::QuickTimeCreationDate}},
        {"apple-ende.mov", {utcSeconds(2023, 1, 2, 11, 4, 5), 0, DateSource::QuickTimeCreationDate}},
        {"spur.mp4", {recorded, 0, DateSource::TrackHeader}},
        {"spur-1970.mp4", {recorded, 0, DateSource::TrackHeader}},
        {"nullen.mp4", {}},
        {"ohne.mp4", {}},
    };
    for (const Case& k : cases)
        expectDate(dateOf(k.name), k.expected, k.name);
    // Where each movie header lies, as the cases mean it to.
    EXPECT_LT(boxBody(contentOf(path("ende.mp4")), "mdat"), boxBody(contentOf(path("ende.mp4")), "mvhd"));
    EXPECT_GT(boxBody(contentOf(path("anfang.mp4")), "mdat"), boxBody(contentOf(path("anfang.mp4")), "mvhd"));
    EXPECT_LT(boxBody(contentOf(path("apple-ende.mov")), "mdat"), boxBody(contentOf(path("apple-ende.mov")), "mvhd"));
}

TEST(MovieDateTexts, EpochZerosAndMalformedTextsAreNoDate)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> seconds;
    };
    const Case cases[] = {
        {"2024-05-17T12:07:58.000000Z", utcSeconds(2024, 5, 17, 12, 7, 58)},
        {"2024-05-17T14:07:58+0200", utcSeconds(2024, 5, 17, 12, 7, 58)},
        {"2024-05-17T14:07:58+02:00", utcSeconds(2024, 5, 17, 12, 7, 58)},
        {"1904-01-01T00:00:00.000000Z", std::nullopt},
        {"1970-01-01T00:00:00.000000Z", std::nullopt},
        {"2001-01-01T00:00:00.000000Z", std::nullopt},  // Matroska's DateUTC of zero
        {"1970-01-01T00:00:01.000000Z", 1},
        {"", std::nullopt},
        {"2024-13-17T12:07:58Z", std::nullopt},
        {"gestern", std::nullopt},
    };
    for (const Case& k : cases) {
        const auto d = photo::instantOfMovieDate(k.text, DateSource::MovieHeader);
        ASSERT_EQ(d.has_value(), k.seconds.has_value()) << k.text;
        if (d) {
            EXPECT_EQ(d->instant.seconds, *k.seconds) << k.text;
        }
    }
}

// Every cut of each file, and every byte of its headers changed to a few values: whatever comes
// out, the reading ends and stays within the file (the sanitizers watch the latter); a cut file
// that still gives a date gives the right one.
TEST_F(ContainerDates, TruncatedAndChangedFilesEndCleanly)
{
    ASSERT_FALSE(makeGridHeic("kacheln.heic", "'-ExifIFD:DateTimeOriginal=2024:05:17 14:07:58' "
                                              "'-ExifIFD:OffsetTimeOriginal=+02:00'")
                     .empty());
    const std::string utc = "-metadata creation_time=2024-05-17T12:07:58Z";
    ASSERT_TRUE(makeMovie(path("ende.mp4"), utc));
    ASSERT_TRUE(makeMovie(path("anfang.mp4"), utc + " -movflags +faststart"));
    ASSERT_TRUE(makeMovie(path("film.mkv"), utc));
    ASSERT_TRUE(makeMovie(path("apple.mov"), "") && tag(path("apple.mov"), "'-Keys:CreationDate=2024:05:17 14:07:58+02:00'"));
    const std::int64_t recorded = utcSeconds(2024, 5, 17, 12, 7, 58);
    for (const char* name : {"kacheln.heic", "ende.mp4", "anfang.mp4", "film.mkv", "apple.mov"}) {
        const std::string good = contentOf(path(name));
        const auto gooddate = photo::captureDateOfBytes(good);
        ASSERT_TRUE(gooddate) << name;
        ASSERT_EQ(gooddate->instant.seconds, recorded) << name;
        // The coded pictures are no reader's business: the changes go where the headers lie.
        std::size_t headersEnd = good.size();
        std::size_t headersStart = 0;
        const std::size_t mdat = boxBody(good, "mdat");
        const std::size_t moov = boxBody(good, "moov");
        if (mdat != std::string::npos && moov != std::string::npos && moov > mdat)
            headersStart = moov - 8;  // ftyp and the mdat header, then the movie header at the end
        else if (mdat != std::string::npos)
            headersEnd = mdat;
        else
            headersEnd = std::min<std::size_t>(good.size(), 1024);  // Matroska's header, info and tracks
        int cuts = 0, changes = 0;
        for (std::size_t cut = 0; cut < good.size(); cut += 7) {
            const auto d = photo::captureDateOfBytes(std::string_view(good).substr(0, cut));
            if (d) {
                EXPECT_EQ(d->instant.seconds, recorded) << name << " cut at " << cut;
            }
            ++cuts;
        }
        auto change = [&](std::size_t at) {
            for (const unsigned char value : {0x00, 0x01, 0x7F, 0xFF}) {
                std::string changed = good;
                changed[at] = static_cast<char>(value);
                photo::captureDateOfBytes(changed);
                ++changes;
            }
        };
        for (std::size_t at = 0; at < std::min<std::size_t>(headersEnd, 64); ++at)
            change(at);
        for (std::size_t at = std::max<std::size_t>(headersStart, 64); at < headersEnd; ++at)
            change(at);
        EXPECT_GT(cuts + changes, 100) << name;
    }
}

// A movie of 200 MiB whose movie header lies at its end is read in a few KiB; one whose header
// claims more than the limit is given up within the limit. Sparse files: nothing is on disk.
TEST_F(ContainerDates, ReadingStaysWithinTheLimit)
{
    ASSERT_TRUE(makeMovie(path("ende.mp4"), "-metadata creation_time=2024-05-17T12:07:58Z"));
    const std::string movie = contentOf(path("ende.mp4"));
    const std::vector<Box> top = boxesIn(movie, 0, movie.size());
    const Box* mdat = find(top, "mdat");
    const Box* moov = find(top, "moov");
    ASSERT_TRUE(mdat && moov && moov->start > mdat->start);
    // ftyp, an mdat stretched to 200 MiB with a 64-bit size, the movie header.
    const std::uint64_t stretched = 200ull << 20;
    std::string head = movie.substr(0, mdat->start);
    putBe(head, 1, 4);
    head += "mdat";
    putBe(head, stretched, 8);
    // The chunk offsets of the one track point into the old mdat; no matter for the date.
    const std::string tail = movie.substr(moov->start, moov->end - moov->start);
    auto writeSparse = [&](const std::string& name, const std::string& start, std::uint64_t gap, const std::string& end) {
        const int fd = ::open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, start.data(), start.size(), 0), static_cast<ssize_t>(start.size()));
        ASSERT_EQ(::pwrite(fd, end.data(), end.size(), static_cast<off_t>(start.size() + gap)),
                  static_cast<ssize_t>(end.size()));
        ::close(fd);
    };
    writeSparse("lang.mp4", head, stretched - 16, tail);
    // A movie header of 100 MiB right behind the ftyp box, its content a free box of zeros.
    std::string hostile = movie.substr(0, mdat->start);
    putBe(hostile, 100u << 20, 4);
    hostile += "moov";
    putBe(hostile, (100u << 20) - 8, 4);
    hostile += "udta";
    writeSparse("gross.mp4", hostile, (100u << 20) - 16, std::string(1, '\0'));

    struct Case {
        const char* name;
        bool dated;
        std::uint64_t mostRead;
    };
    const Case cases[] = {
        {"lang.mp4", true, 64u << 10},
        {"gross.mp4", false, photo::kContainerReadLimit + photo::kKindRead},
    };
    for (const Case& k : cases) {
        platform::ReadOnlyFile file;
        ASSERT_EQ(file.open(held, k.name), 0) << k.name;
        std::uint64_t read = 0;
        const auto d = photo::captureDateOfFile(file, &read);
        EXPECT_EQ(d.has_value(), k.dated) << k.name << ": " << describe(d);
        EXPECT_LE(read, k.mostRead) << k.name;
        EXPECT_GT(read, 0u) << k.name;
    }
}

// Reading leaves the files as they were, their access times included.
TEST_F(ContainerDates, ReadingChangesNothingNotEvenTheAccessTime)
{
    ASSERT_FALSE(makeGridHeic("kacheln.heic", "'-ExifIFD:DateTimeOriginal=2024:05:17 14:07:58'").empty());
    ASSERT_TRUE(makeMovie(path("ende.mp4"), "-metadata creation_time=2024-05-17T12:07:58Z"));
    ASSERT_TRUE(makeMovie(path("film.mkv"), "-metadata creation_time=2024-05-17T12:07:58Z"));
    for (const char* name : {"kacheln.heic", "ende.mp4", "film.mkv"}) {
        const timespec times[2] = {{1'000'000'000, 111}, {0, UTIME_OMIT}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path(name).c_str(), times, 0), 0);
        const testing_support::FileSnapshot before = testing_support::FileSnapshot::of(path(name));
        photo::CaptureLook look;
        ASSERT_EQ(photo::lookAtCaptureDate(held, name, look), 0) << name;
        EXPECT_TRUE(look.captured) << name;
        EXPECT_EQ(look.accessed, (platform::FileTime{1'000'000'000, 111})) << name;
        const testing_support::FileSnapshot after = testing_support::FileSnapshot::of(path(name));
        EXPECT_EQ(after.contents, before.contents) << name;
        EXPECT_EQ(after.modificationNs, before.modificationNs) << name;
        struct stat st {};
        ASSERT_EQ(::stat(path(name).c_str(), &st), 0);
        EXPECT_EQ(st.st_atim.tv_sec, 1'000'000'000) << name;
        EXPECT_EQ(st.st_atim.tv_nsec, 111) << name;
    }
}

#endif
