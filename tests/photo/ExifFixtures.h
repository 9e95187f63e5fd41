#pragma once
// Photos built byte by byte for the capture-date tests: a little-endian TIFF block with an Exif
// IFD, wrapped as a JPEG's APP1 segment, and the ways such files are broken.

#include <cstdint>
#include <string>
#include <vector>

namespace photo_fixtures {

struct AsciiTag {
    std::uint16_t tag;
    std::string value;           // without the closing NUL, which is added
    std::uint32_t count = 0;     // 0: the value's length with its NUL; else this (wrong) count
};

constexpr std::uint16_t kDateTimeOriginal = 0x9003;
constexpr std::uint16_t kOffsetTimeOriginal = 0x9011;
constexpr std::uint16_t kSubSecTimeOriginal = 0x9291;
constexpr std::uint16_t kExifIfdPointer = 0x8769;

struct TiffLayout {
    std::vector<AsciiTag> exif;        // the Exif IFD's entries
    std::uint32_t ifd0Next = 0;        // IFD0's next-IFD offset (8 points back at IFD0 itself)
    bool exifPointsAtIfd0 = false;     // the Exif IFD pointer leads back to IFD0: a loop
    std::uint16_t exifEntryCount = 0;  // 0: the true count; else this one
};

inline void put16(std::string& s, std::uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

inline void put32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string tiff(const TiffLayout& layout)
{
    std::string t = "II";
    put16(t, 42);
    put32(t, 8);
    // IFD0 at 8: one entry, the pointer to the Exif IFD right behind it.
    const std::uint32_t exifAt = 8 + 2 + 12 + 4;
    put16(t, 1);
    put16(t, kExifIfdPointer);
    put16(t, 4);  // LONG
    put32(t, 1);
    put32(t, layout.exifPointsAtIfd0 ? 8 : exifAt);
    put32(t, layout.ifd0Next);
    // The Exif IFD, its values behind it.
    const auto n = static_cast<std::uint32_t>(layout.exif.size());
    std::uint32_t dataAt = exifAt + 2 + 12 * n + 4;
    std::string data;
    put16(t, layout.exifEntryCount ? layout.exifEntryCount : static_cast<std::uint16_t>(n));
    for (const AsciiTag& e : layout.exif) {
        const std::string value = e.value + '\0';
        put16(t, e.tag);
        put16(t, 2);  // ASCII
        put32(t, e.count ? e.count : static_cast<std::uint32_t>(value.size()));
        if (value.size() <= 4) {
            std::string inline4 = value;
            inline4.resize(4, '\0');
            t += inline4;
        } else {
            put32(t, dataAt + static_cast<std::uint32_t>(data.size()));
            data += value;
            if (data.size() % 2)
                data.push_back('\0');
        }
    }
    put32(t, 0);
    return t + data;
}

// A JPEG: SOI, APP1 "Exif" with the TIFF block, a tiny frame and EOI. `app1Length` 0: the true one.
inline std::string jpeg(const std::string& tiffBlock, std::uint32_t app1Length = 0)
{
    std::string j = "\xFF\xD8";
    const std::string payload = std::string("Exif\0\0", 6) + tiffBlock;
    const std::uint32_t length = app1Length ? app1Length : static_cast<std::uint32_t>(payload.size() + 2);
    j += "\xFF\xE1";
    j.push_back(static_cast<char>((length >> 8) & 0xFF));
    j.push_back(static_cast<char>(length & 0xFF));
    j += payload;
    // A comment, the start of a scan with a few bytes of image data, and the end.
    j += std::string("\xFF\xFE\x00\x06test", 8);
    j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    j += std::string("\x12\x34\x56\x78", 4);
    j += "\xFF\xD9";
    return j;
}

inline TiffLayout dated(const std::string& date, const std::string& subSec = {}, const std::string& offset = {})
{
    TiffLayout layout;
    layout.exif.push_back({kDateTimeOriginal, date});
    if (!offset.empty())
        layout.exif.push_back({kOffsetTimeOriginal, offset});
    if (!subSec.empty())
        layout.exif.push_back({kSubSecTimeOriginal, subSec});
    return layout;
}

}  // namespace photo_fixtures

