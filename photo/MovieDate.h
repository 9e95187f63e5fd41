#pragma once
// The recording date of a movie, read with libavformat's demuxers from the container's headers
// only (no stream is decoded): QuickTime/MP4/3GP and Matroska/WebM.

#include "ByteSource.h"
#include "FileKind.h"

#include <optional>
#include <string>

namespace photo {

// The date texts a container carries, as libavformat gives them.
struct MovieDateTexts {
    std::string appleCreationDate;  // com.apple.quicktime.creationdate: local time with its offset
    std::string containerTime;      // the movie header's creation time, or Matroska's DateUTC (UTC)
    std::string firstTrackTime;     // the first track's creation time (UTC)
};

// False when the container cannot be read (truncated, malformed, beyond the source's limit).
bool readMovieDateTexts(ByteSource& source, FileKind kind, MovieDateTexts& texts);

// "libavformat 59.27.100".
std::string movieLibrary();

}  // namespace photo
