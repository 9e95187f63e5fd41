#pragma once
// The metadata blocks of a HEIF or AVIF file's primary image, read with libheif: grid (tiled)
// images as phones write them included. Only the boxes that locate the blocks and the blocks
// themselves are read; no image is decoded.

#include "ByteSource.h"

#include <string>
#include <vector>

namespace photo {

struct HeifMetadata {
    std::vector<std::string> exif;  // TIFF blocks (the offset before the TIFF header taken off)
    std::vector<std::string> xmp;   // XMP packets
};

// False when the file cannot be read as HEIF (truncated, malformed, beyond the source's limit).
bool readHeifMetadata(ByteSource& source, HeifMetadata& metadata);

// "libheif 1.15.1".
std::string heifLibrary();

}  // namespace photo
