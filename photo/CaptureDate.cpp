#include "CaptureDate.h"

#include "ByteSource.h"
#include "FileKind.h"
#ifdef STEMPELIX_HAVE_HEIF
#include "HeifMetadata.h"
#endif
#ifdef STEMPELIX_HAVE_MOVIE_DATES
#include "MovieDate.h"
#endif

#include "platform/DateTimeValue.h"
#include "platform/FileStamp.h"
#include "platform/LocalTime.h"

#include <exiv2/exiv2.hpp>

#include <exception>
#include <mutex>

namespace photo {

namespace {

// Exiv2 once per process: no warnings on standard error, and HEIF, AVIF and CR3 read too.
void setUpExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // The XMP toolkit set up once here, not by whichever thread first meets a packet.
        Exiv2::XmpParser::initialize();
#if EXIV2_TEST_VERSION(0, 27, 4)
        Exiv2::enableBMFF(true);
#endif
    });
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number of `count` digits at `at`, or -1.
int digits(std::string_view text, std::size_t at, std::size_t count)
{
    // Too short a text and a character that is no digit both give -1, signs and spaces included.
    // Callers pass the -1 on and leave it to the later range checks.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!isDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Exif pads its strings with NULs and spaces.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
        text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}

bool validFields(const platform::StampFields& f)
{
    return platform::isValidDate(f.year, f.month, f.day) && platform::isValidTimeOfDay(f.hour, f.minute, f.second);
}

std::int64_t utcSecondsOf(const platform::StampFields& f)
{
    // Subtracting the day number of 1 January 1970 cancels the 1899 base. 2 January 1970, 01:00:00
    // is 1 day, so 86400 + 3600 = 90000. The days are 64 bits wide, which keeps the multiplication
    // from overflowing.
    const std::int64_t days = platform::daysSince1899(f.year, f.month, f.day) - platform::daysSince1899(1970, 1, 1);
    return days * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
}

// "+HH:MM" / "-HH:MM" (also "+HHMM" and "+HH") to seconds east of UTC; nullopt when malformed.
std::optional<int> offsetSeconds(std::string_view text)
{
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;
    // "+0530" has 5 characters, so the minutes are read at 3: 5 * 3600 + 30 * 60 = 19800. "-03:30"
    // has 6, reads them at 4 and gives -12600. A -1 from digits fails the range check below.
    const int hours = digits(text, 1, 2);
    int minutes = 0;
    if (text.size() == 6 && text[3] == ':')
        minutes = digits(text, 4, 2);
    else if (text.size() == 5)
        minutes = digits(text, 3, 2);
    else if (text.size() != 3)
        return std::nullopt;
    if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59)
        return std::nullopt;
    const int seconds = hours * 3600 + minutes * 60;
    return text[0] == '-' ? -seconds : seconds;
}

// Up to nine digits of a fraction of a second to nanoseconds; the rest is ignored.
std::int32_t nanosecondsOf(std::string_view fraction)
{
    std::int32_t ns = 0;
    int used = 0;
    for (char c : fraction) {
        if (!isDigit(c) || used == 9)
            break;
        ns = ns * 10 + (c - '0');
        ++used;
    }
    // Missing places are filled with zeros: "25" becomes 25 and then, multiplied by ten seven
    // times, 250000000. An empty fraction gives 0, and nine digits at most keep the value within
    // 32 bits.
    for (; used < 9; ++used)
        ns *= 10;
    return ns;
}

std::optional<CaptureDate> instantOf(const platform::StampFields& fields, std::int32_t nanoseconds,
                                     std::optional<int> offset, DateSource source)
{
    // Both parsers end here, so this one check also catches the fields that digits could not read.
    if (!validFields(fields))
        return std::nullopt;
    CaptureDate date;
    date.source = source;
    date.hadOffset = offset.has_value();
    // The offset is what local time is ahead of UTC, hence the subtraction: 12:00 at +02:00 is
    // 10:00 UTC. Without an offset the fields are taken as local time of this computer, and
    // hadOffset lets the caller tell the two apart.
    date.instant.seconds = offset ? utcSecondsOf(fields) - *offset : platform::instantOfLocalTime(fields);
    date.instant.nanoseconds = nanoseconds;
    return date;
}

std::string valueOf(const Exiv2::ExifData& exif, const char* key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() ? std::string() : it->toString();
}

}  // namespace

std::optional<CaptureDate> instantOfExifDate(std::string_view dateTime, std::string_view subSeconds,
                                             std::string_view offset)
{
    dateTime = trimmed(dateTime);
    // The length is tested first, so the fixed positions after it are within the text; the shape
    // is "2024:05:01 12:30:15", 19 characters.
    if (dateTime.size() != 19 || dateTime[4] != ':' || dateTime[7] != ':' || dateTime[10] != ' ' ||
        dateTime[13] != ':' || dateTime[16] != ':')
        return std::nullopt;
    const platform::StampFields fields{digits(dateTime, 0, 4),  digits(dateTime, 5, 2),  digits(dateTime, 8, 2),
                                       digits(dateTime, 11, 2), digits(dateTime, 14, 2), digits(dateTime, 17, 2)};
    subSeconds = trimmed(subSeconds);
    for (char c : subSeconds)
        if (!isDigit(c)) {
            subSeconds = {};  // a malformed fraction is left out, the date still holds
            break;
        }
    // A malformed offset counts as a missing one here, and the date is then read as local time.
    // instantOfXmpDate is stricter and rejects the whole date.
    return instantOf(fields, nanosecondsOf(subSeconds), offsetSeconds(trimmed(offset)), DateSource::Exif);
}

std::optional<CaptureDate> instantOfXmpDate(std::string_view text)
{
    text = trimmed(text);
    if (text.size() < 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':')
        return std::nullopt;
    platform::StampFields fields{digits(text, 0, 4),  digits(text, 5, 2),  digits(text, 8, 2),
                                 digits(text, 11, 2), digits(text, 14, 2), 0};
    std::size_t at = 16;
    std::int32_t ns = 0;
    if (at < text.size() && text[at] == ':') {
        fields.second = digits(text, at + 1, 2);
        at += 3;
        if (at > text.size())  // "…T14:07:" or "…T14:07:5"
            return std::nullopt;
        if (at < text.size() && text[at] == '.') {
            const std::size_t start = ++at;
            while (at < text.size() && isDigit(text[at]))
                ++at;
            if (at == start)
                return std::nullopt;
            ns = nanosecondsOf(text.substr(start, at - start));
        }
    }
    std::optional<int> offset;
    const std::string_view zone = text.substr(at);
    if (zone == "Z")
        offset = 0;
    else if (!zone.empty() && !(offset = offsetSeconds(zone)))
        return std::nullopt;
    return instantOf(fields, ns, offset, DateSource::Xmp);
}

namespace {

// The date rules over what exiv2 decoded: Exif first, then XMP.
std::optional<CaptureDate> dateOfMetadata(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp)
{
    for (const char* dateKey : {"Exif.Photo.DateTimeOriginal", "Exif.Image.DateTimeOriginal"}) {
        const std::string dateTime = valueOf(exif, dateKey);
        if (dateTime.empty())
            continue;
        if (auto date = instantOfExifDate(dateTime, valueOf(exif, "Exif.Photo.SubSecTimeOriginal"),
                                          valueOf(exif, "Exif.Photo.OffsetTimeOriginal")))
            return date;
    }
    const auto it = xmp.findKey(Exiv2::XmpKey("Xmp.exif.DateTimeOriginal"));
    if (it != xmp.end())
        return instantOfXmpDate(it->toString());
    return std::nullopt;
}

std::optional<CaptureDate> metadataDate(std::string_view content)
{
    setUpExiv2();
    if (content.empty())
        return std::nullopt;
    try {
        Exiv2::Image::AutoPtr image =
            Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(content.data()), static_cast<long>(content.size()));
        if (!image.get())
            return std::nullopt;
        image->readMetadata();
        return dateOfMetadata(image->exifData(), image->xmpData());
    } catch (const std::exception&) {
        // Exiv2's errors derive from std::exception, as does running out of memory on a huge count.
    } catch (...) {
    }
    return std::nullopt;
}

#ifdef STEMPELIX_HAVE_HEIF
// A HEIF image's Exif blocks (bare TIFF blocks) and XMP packets, through the same rules.
std::optional<CaptureDate> heifDate(ByteSource& source)
{
    HeifMetadata metadata;
    if (!readHeifMetadata(source, metadata))
        return std::nullopt;
    setUpExiv2();
    Exiv2::XmpData noXmp;
    for (const std::string& tiff : metadata.exif) {
        try {
            Exiv2::ExifData exif;
            Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(tiff.data()),
                                      static_cast<std::uint32_t>(tiff.size()));
            if (auto date = dateOfMetadata(exif, noXmp))
                return date;
        } catch (...) {
        }
    }
    Exiv2::ExifData noExif;
    for (const std::string& packet : metadata.xmp) {
        try {
            Exiv2::XmpData xmp;
            if (Exiv2::XmpParser::decode(xmp, packet) != 0)
                continue;
            if (auto date = dateOfMetadata(noExif, xmp))
                return date;
        } catch (...) {
        }
    }
    return std::nullopt;
}
#endif

#ifdef STEMPELIX_HAVE_MOVIE_DATES
// The QuickTime creation date with its offset first, then the container's own time, then the
// first track's.
std::optional<CaptureDate> movieDate(ByteSource& source, FileKind kind)
{
    MovieDateTexts texts;
    if (!readMovieDateTexts(source, kind, texts))
        return std::nullopt;
    if (auto date = instantOfMovieDate(texts.appleCreationDate, DateSource::QuickTimeCreationDate))
        return date;
    if (auto date = instantOfMovieDate(texts.containerTime,
                                       kind == FileKind::Matroska ? DateSource::MatroskaDate : DateSource::MovieHeader))
        return date;
    return instantOfMovieDate(texts.firstTrackTime, DateSource::TrackHeader);
}
#endif

// The date of a HEIF image or a movie through its reader; nullopt too where the build has none.
std::optional<CaptureDate> containerDate(ByteSource& source, FileKind kind)
{
    switch (kind) {
#ifdef STEMPELIX_HAVE_HEIF
    case FileKind::Heif:
        return heifDate(source);
#endif
#ifdef STEMPELIX_HAVE_MOVIE_DATES
    case FileKind::QuickTime:
    case FileKind::Matroska:
        return movieDate(source, kind);
#endif
    default:
        return std::nullopt;
    }
}

// Whether a reader of the build's own takes files of this kind (else exiv2 does).
bool hasContainerReader(FileKind kind)
{
    switch (kind) {
#ifdef STEMPELIX_HAVE_HEIF
    case FileKind::Heif:
        return true;
#endif
#ifdef STEMPELIX_HAVE_MOVIE_DATES
    case FileKind::QuickTime:
    case FileKind::Matroska:
        return true;
#endif
    default:
        return false;
    }
}

}  // namespace

std::optional<CaptureDate> captureDateOfBytes(std::string_view content)
{
    const FileKind kind = fileKindOf(content);
    if (hasContainerReader(kind)) {
        MemorySource source(content, kContainerReadLimit);
        return containerDate(source, kind);
    }
    return metadataDate(content);
}

std::optional<CaptureDate> instantOfMovieDate(std::string_view text, DateSource source)
{
    std::optional<CaptureDate> date = instantOfXmpDate(text);
    if (!date)
        return std::nullopt;
    date->source = source;
    // A clock never set: the zero of the 1904 or 1970 epoch, or of Matroska's 2001 one.
    static constexpr std::int64_t kZeros[] = {-2082844800, 0, 978307200};
    for (const std::int64_t zero : kZeros)
        if (date->hadOffset && date->instant.seconds == zero && date->instant.nanoseconds == 0)
            return std::nullopt;
    return date;
}

namespace {

// Whether exiv2 knows the format from the file's start; one it does not know there (a movie, an
// archive) holds no date further on either, so it is not read whole.
bool isKnownFormat(std::string_view start)
{
    setUpExiv2();
    try {
        // The type is judged from the leading bytes alone, without parsing metadata; an exception
        // counts as an unknown format.
        return Exiv2::ImageFactory::getType(reinterpret_cast<const Exiv2::byte*>(start.data()),
                                            static_cast<long>(start.size())) != Exiv2::ImageType::none;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::optional<CaptureDate> captureDateOfFile(const platform::ReadOnlyFile& file, std::uint64_t* bytesRead)
{
    std::uint64_t unused = 0;
    std::uint64_t& counted = bytesRead ? *bytesRead : unused;
    counted = 0;
    if (!file.isOpen())
        return std::nullopt;
    const std::uint64_t size = file.size();
    std::string content;
    if (file.read(0, std::min<std::size_t>(kKindRead, kFirstRead), content) != 0)
        return std::nullopt;
    counted = content.size();
    if (const FileKind kind = fileKindOf(content); hasContainerReader(kind)) {
        FileSource source(file, kContainerReadLimit, std::move(content));
        std::optional<CaptureDate> date = containerDate(source, kind);
        counted += source.bytesFromFile();
        return date;
    }
    const std::size_t first = static_cast<std::size_t>(std::min<std::uint64_t>(size, kFirstRead));
    if (content.size() < first) {
        std::string rest;
        if (file.read(content.size(), first - content.size(), rest) != 0)
            return std::nullopt;
        counted += rest.size();
        content += rest;
    }
    if (auto date = metadataDate(content))
        return date;
    // Formats whose metadata may lie anywhere (TIFF and raw files point into the whole file, PNG
    // may carry it after the image data): the whole file, within the limit.
    if (size <= first || content.size() < first || !isKnownFormat(content))
        return std::nullopt;
    const std::size_t whole = static_cast<std::size_t>(std::min<std::uint64_t>(size, kReadLimit));
    if (file.read(0, whole, content) != 0)
        return std::nullopt;
    counted += content.size();
    return metadataDate(content);
}

std::string metadataLibrary()
{
    std::string text = "exiv2 " + Exiv2::versionString();
#ifdef STEMPELIX_HAVE_HEIF
    text += ", " + heifLibrary();
#endif
#ifdef STEMPELIX_HAVE_MOVIE_DATES
    text += ", " + movieLibrary();
#endif
    return text;
}

int lookAtCaptureDate(const platform::DirectoryHandle& directory, const std::string& name, CaptureLook& look)
{
    return lookAtCaptureDate(directory, name, {}, look);
}

int lookAtCaptureDate(const platform::DirectoryHandle& directory, const std::string& name,
                      const platform::FileIdentity& listed, CaptureLook& look)
{
    look = {};
    platform::ReadOnlyFile file;
    if (const int err = file.open(directory, name, listed))
        return err;
    look.accessed = file.accessTime();
    look.modified = file.modificationTime();
    look.device = file.device();
    look.inode = file.inode();
    look.captured = captureDateOfFile(file);
    return 0;
}

}  // namespace photo
