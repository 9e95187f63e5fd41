#pragma once
// The creation time in the movie header ("mvhd") of an ISO base media file (MP4, MOV, 3GP):
// the container's own date, for files that carry no Exif. Exiv2 0.27 walks these boxes but does
// not report it. Read box by box through a reader, so a header at the end of a large file costs
// a few small reads. No Qt.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace photo {

// Reads up to `count` bytes at `offset` into `bytes`; false when that fails.
using ByteReader = std::function<bool(std::uint64_t offset, std::size_t count, std::string& bytes)>;

// Seconds since 1970 (UTC) of the movie header's creation time, or nullopt: no such file, no
// movie header, a zero (unset) time, or boxes that do not add up.
std::optional<std::int64_t> movieCreationTime(const ByteReader& read, std::uint64_t size);

}  // namespace photo
