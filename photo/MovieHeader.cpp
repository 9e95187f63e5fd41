#include "MovieHeader.h"

namespace photo {

namespace {

// Seconds from 1904-01-01, where the movie header counts from, to 1970-01-01.
constexpr std::int64_t k1904To1970 = 2'082'844'800;
// Boxes looked at before giving up: a real file has a handful at each level.
constexpr int kMaxBoxes = 1000;

std::uint64_t bigEndian(const std::string& b, std::size_t at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

struct Box {
    std::string type;
    std::uint64_t contentAt = 0;  // where the box's content starts
    std::uint64_t end = 0;        // where the box ends
};

// The box at `at` within [at, limit); nullopt when its header is cut off or its size is wrong.
std::optional<Box> boxAt(const ByteReader& read, std::uint64_t at, std::uint64_t limit)
{
    std::string h;
    if (limit - at < 8 || !read(at, 16, h) || h.size() < 8)
        return std::nullopt;
    std::uint64_t size = bigEndian(h, 0, 4);
    std::uint64_t header = 8;
    if (size == 1) {  // a 64-bit size follows the type
        if (h.size() < 16)
            return std::nullopt;
        size = bigEndian(h, 8, 8);
        header = 16;
    } else if (size == 0) {  // the box runs to the end
        size = limit - at;
    }
    if (size < header || size > limit - at)
        return std::nullopt;
    return Box{h.substr(4, 4), at + header, at + size};
}

// The first box of a type among the boxes in [from, limit).
std::optional<Box> findBox(const ByteReader& read, std::uint64_t from, std::uint64_t limit, const char* type,
                           int& budget)
{
    for (std::uint64_t at = from; at < limit && budget-- > 0;) {
        const std::optional<Box> box = boxAt(read, at, limit);
        if (!box)
            return std::nullopt;
        if (box->type == type)
            return box;
        at = box->end;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> movieCreationTime(const ByteReader& read, std::uint64_t size)
{
    // An ISO base media file starts with its file-type box ("ftyp"), a QuickTime movie often
    // straight with one of its top-level boxes.
    const std::optional<Box> first = boxAt(read, 0, size);
    static const char* const kFirstBoxes[] = {"ftyp", "moov", "mdat", "wide", "free", "skip"};
    bool known = false;
    for (const char* t : kFirstBoxes)
        known = known || (first && first->type == t);
    if (!known)
        return std::nullopt;
    int budget = kMaxBoxes;
    const std::optional<Box> moov = findBox(read, 0, size, "moov", budget);
    if (!moov)
        return std::nullopt;
    const std::optional<Box> mvhd = findBox(read, moov->contentAt, moov->end, "mvhd", budget);
    if (!mvhd)
        return std::nullopt;
    std::string c;
    if (!read(mvhd->contentAt, 12, c) || c.size() < 8 || mvhd->end - mvhd->contentAt < 8)
        return std::nullopt;
    std::uint64_t created = 0;
    const int version = static_cast<unsigned char>(c[0]);
    if (version == 0) {
        created = bigEndian(c, 4, 4);
    } else if (version == 1) {
        if (c.size() < 12 || mvhd->end - mvhd->contentAt < 12)
            return std::nullopt;
        created = bigEndian(c, 4, 8);
    } else {
        return std::nullopt;
    }
    // Zero is "not set"; beyond 1904 + 10 000 years is no date.
    if (created == 0 || created > 315'569'520'000ULL)
        return std::nullopt;
    return static_cast<std::int64_t>(created) - k1904To1970;
}

}  // namespace photo
