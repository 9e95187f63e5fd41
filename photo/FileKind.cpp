#include "FileKind.h"

#include <array>
#include <cstdint>

namespace photo {

namespace {

std::uint32_t be32(std::string_view s, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

bool isImageBrand(std::string_view brand)
{
    static constexpr std::array<std::string_view, 11> brands = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                                                "mif1", "mif2", "msf1", "avif", "avis"};
    for (std::string_view b : brands)
        if (brand == b)
            return true;
    return false;
}

}  // namespace

FileKind fileKindOf(std::string_view start)
{
    if (start.size() >= 4 && start.substr(0, 4) == std::string_view("\x1A\x45\xDF\xA3", 4))
        return FileKind::Matroska;
    if (start.size() < 12)
        return FileKind::Other;
    const std::string_view type = start.substr(4, 4);
    if (type == "ftyp") {
        const std::string_view major = start.substr(8, 4);
        if (major == "crx ")  // Canon's raw files: exiv2
            return FileKind::Other;
        if (isImageBrand(major))
            return FileKind::Heif;
        // A movie brand first, with image brands among the compatible ones, is still a movie
        // (an image sequence or a live photo's movie part reads as one).
        return FileKind::QuickTime;
    }
    // QuickTime movies from before the ftyp box begin with one of these atoms.
    const std::uint32_t size = be32(start, 0);
    if ((type == "moov" || type == "mdat" || type == "wide" || type == "free" || type == "skip" || type == "pnot") &&
        (size == 0 || size == 1 || size >= 8))
        return FileKind::QuickTime;
    return FileKind::Other;
}

}  // namespace photo
