#pragma once
// A photo's or a movie's capture date, read from its metadata: for photos Exif DateTimeOriginal
// with its SubSecTimeOriginal, in the offset that OffsetTimeOriginal gives, else as local time by
// the program's zone rule; for files without it, the same date in their XMP. HEIF and AVIF are
// read with libheif, movies with libavformat (where the build has them), everything else with
// exiv2. No Qt.

#include "platform/DirectoryHandle.h"
#include "platform/LastWriteTime.h"
#include "platform/ReadOnlyFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace photo {

// Where a capture date was found.
enum class DateSource {
    Exif,  // Exif DateTimeOriginal (the Exif IFD's, else IFD0's)
    Xmp,   // exif:DateTimeOriginal in the XMP packet
    QuickTimeCreationDate,  // com.apple.quicktime.creationdate, with its offset
    MovieHeader,            // the movie header's creation time (UTC)
    TrackHeader,            // the first track's creation time (UTC)
    MatroskaDate,           // Matroska's DateUTC
};

struct CaptureDate {
    platform::FileTime instant;
    DateSource source = DateSource::Exif;
    bool hadOffset = false;  // the offset came with the date; else the local zone rule gave it
};

// The capture date in a file's content. nullopt: none there, or content that cannot be read
// (truncated, malformed, hostile: never a crash or a hang).
std::optional<CaptureDate> captureDateOfBytes(std::string_view content);

// The capture date of an open file, read through its handle. HEIF and movies: only the boxes
// that hold their metadata, at most kContainerReadLimit in all. Others: the start of the file
// first, the whole file (up to kReadLimit) only when the start holds none.
// `bytesRead`, when given, counts the bytes read.
std::optional<CaptureDate> captureDateOfFile(const platform::ReadOnlyFile& file, std::uint64_t* bytesRead = nullptr);

// What a look at one listed file gives: the capture date, if any, and the times the look saw
// (the access time to put back in the stamp that follows).
struct CaptureLook {
    std::optional<CaptureDate> captured;
    platform::FileTime accessed;
    platform::FileTime modified;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// Opens the file `name` in `directory` for reading (platform::ReadOnlyFile's rules) and reads its
// capture date. 0, `look.captured` then empty when the file holds none; or the open's error code.
int lookAtCaptureDate(const platform::DirectoryHandle& directory, const std::string& name, CaptureLook& look);
// The same for a name as the list showed it: only the very object `listed` records is read.
int lookAtCaptureDate(const platform::DirectoryHandle& directory, const std::string& name,
                      const platform::FileIdentity& listed, CaptureLook& look);

// The parts of the reading, for tests.
// "YYYY:MM:DD HH:MM:SS" with the digits of a subsecond field and an offset "+HH:MM" (both may be
// empty): the instant, or nullopt when the date is no valid one.
std::optional<CaptureDate> instantOfExifDate(std::string_view dateTime, std::string_view subSeconds,
                                             std::string_view offset);
// ISO 8601 as XMP writes dates: "YYYY-MM-DDTHH:MM[:SS[.fraction]]" and "Z" or "+HH:MM" or none.
std::optional<CaptureDate> instantOfXmpDate(std::string_view text);

// A movie's date texts as libavformat gives them ("2024-05-17T12:07:58.000000Z",
// "2024-05-17T14:07:58+0200"): the instant, or nullopt for a malformed one or a zero date of the
// container's epoch (1904, 1970 or Matroska's 2001), which a camera without a clock writes.
std::optional<CaptureDate> instantOfMovieDate(std::string_view text, DateSource source);

// The metadata libraries' names and versions, "exiv2 0.27.6, libheif 1.15.1, …".
std::string metadataLibrary();

// How much of a file is read at first, and at most.
constexpr std::size_t kFirstRead = 1u << 20;
constexpr std::uint64_t kReadLimit = 256u << 20;
constexpr std::uint64_t kContainerReadLimit = 64u << 20;
// What is read first to tell the kind of file.
constexpr std::size_t kKindRead = 4096;

}  // namespace photo
