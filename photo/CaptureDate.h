#pragma once
// A photo's capture date, read from its metadata with exiv2: Exif DateTimeOriginal with its
// SubSecTimeOriginal, in the offset that OffsetTimeOriginal gives, else as local time by the
// program's zone rule; for files without it, the same date in their XMP. No Qt.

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
};

struct CaptureDate {
    platform::FileTime instant;
    DateSource source = DateSource::Exif;
    bool hadOffset = false;  // the offset came with the date; else the local zone rule gave it
};

// The capture date in a file's content. nullopt: none there, or content that cannot be read
// (truncated, malformed, hostile: never a crash or a hang).
std::optional<CaptureDate> captureDateOfBytes(std::string_view content);

// The capture date of an open file, read through its handle: the start of it first, the whole
// file (up to kReadLimit) only when the start holds none.
std::optional<CaptureDate> captureDateOfFile(const platform::ReadOnlyFile& file);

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

// The metadata library's name and version, "exiv2 0.27.6".
std::string metadataLibrary();

// How much of a file is read at first, and at most.
constexpr std::size_t kFirstRead = 1u << 20;
constexpr std::uint64_t kReadLimit = 256u << 20;

}  // namespace photo
