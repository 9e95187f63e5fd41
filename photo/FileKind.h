#pragma once
// Which reader a file's content goes to, told from its first bytes.

#include <string_view>

namespace photo {

enum class FileKind {
    Other,     // JPEG, TIFF, PNG, raw files, …: exiv2
    Heif,      // HEIF and AVIF images (ISO base media with an image brand)
    QuickTime, // MP4, MOV, 3GP and other ISO base media or QuickTime movies
    Matroska,  // Matroska and WebM
};

// The first bytes of a file (16 are enough for most, the ftyp box for the rest).
FileKind fileKindOf(std::string_view start);

}  // namespace photo
