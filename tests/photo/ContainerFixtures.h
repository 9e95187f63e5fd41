#pragma once
// HEIF images and movies for the capture-date tests, made as cameras and phones make them: coded
// by heif-enc and ffmpeg, tagged by exiftool; and a tiled (grid) HEIC, which heif-enc cannot
// write, built from boxes around a tile heif-enc coded.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace container_fixtures {

inline bool haveTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool haveTools()
{
    return haveTool("heif-enc") && haveTool("ffmpeg") && haveTool("exiftool");
}

inline std::string quoted(const std::string& path)
{
    std::string q = "'";
    for (char c : path)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a shell command quietly; true when it succeeded.
inline bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// exiftool's own arguments on a file, in place.
inline bool tag(const std::string& path, const std::string& arguments)
{
    return run("exiftool -q -m -overwrite_original " + arguments + " " + quoted(path));
}

// A small movie of `seconds` of a test picture; `arguments` go to ffmpeg before the output.
inline bool makeMovie(const std::string& path, const std::string& arguments, int seconds = 1)
{
    return run("ffmpeg -v error -y -f lavfi -i testsrc=size=64x64:rate=10 -t " + std::to_string(seconds) +
               " -c:v mpeg4 " + arguments + " " + quoted(path));
}

// A 64 x 64 picture coded by heif-enc (HEIC, or AVIF for a path ending in .avif).
inline bool makeHeif(const std::string& dir, const std::string& path)
{
    const std::string png = dir + "/tile.png";
    return run("ffmpeg -v error -y -f lavfi -i testsrc=size=64x64 -frames:v 1 " + quoted(png)) &&
           run("heif-enc -q 30 " + quoted(png) + " -o " + quoted(path));
}

// --- ISO base media boxes ---

inline std::uint32_t be32(std::string_view s, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

inline void putBe(std::string& s, std::uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string box(std::string_view type, const std::string& body)
{
    std::string b;
    putBe(b, 8 + body.size(), 4);
    b += type;
    return b + body;
}

inline std::string fullBox(std::string_view type, int version, std::uint32_t flags, const std::string& body)
{
    std::string head;
    putBe(head, static_cast<std::uint64_t>(version), 1);
    putBe(head, flags, 3);
    return box(type, head + body);
}

struct Box {
    std::string_view type;
    std::size_t start = 0;  // of the header
    std::size_t body = 0;   // of the content
    std::size_t end = 0;
};

// The boxes in [from, to) of `s`; stops at the first malformed one.
inline std::vector<Box> boxesIn(std::string_view s, std::size_t from, std::size_t to)
{
    std::vector<Box> found;
    while (from + 8 <= to) {
        const std::uint32_t size = be32(s, from);
        if (size < 8 || from + size > to)
            break;
        found.push_back({s.substr(from + 4, 4), from, from + 8, from + size});
        from += size;
    }
    return found;
}

inline const Box* find(const std::vector<Box>& boxes, std::string_view type)
{
    for (const Box& b : boxes)
        if (b.type == type)
            return &b;
    return nullptr;
}

// The first box of `type` in the file, looked for through meta, moov, trak and mdia.
inline std::size_t boxBody(std::string_view s, std::string_view type)
{
    std::vector<Box> level = boxesIn(s, 0, s.size());
    for (int depth = 0; depth < 4; ++depth) {
        if (const Box* b = find(level, type))
            return b->body;
        std::vector<Box> next;
        for (const Box& b : level) {
            if (b.type == "moov" || b.type == "trak" || b.type == "mdia")
                for (const Box& c : boxesIn(s, b.body, b.end))
                    next.push_back(c);
            if (b.type == "meta")
                for (const Box& c : boxesIn(s, b.body + 4, b.end))
                    next.push_back(c);
        }
        level = next;
    }
    return std::string::npos;
}

// A 2 x 2 grid HEIC of 128 x 128 whose four tiles are the one picture of a HEIC heif-enc coded:
// its hvcC and coded data, under a grid item that is the primary image.
inline std::string gridHeicFrom(const std::string& heic)
{
    const std::vector<Box> top = boxesIn(heic, 0, heic.size());
    const Box* meta = find(top, "meta");
    if (!meta)
        return {};
    const std::vector<Box> inMeta = boxesIn(heic, meta->body + 4, meta->end);
    const Box* iprp = find(inMeta, "iprp");
    const Box* iloc = find(inMeta, "iloc");
    if (!iprp || !iloc)
        return {};
    const std::vector<Box> inIprp = boxesIn(heic, iprp->body, iprp->end);
    const Box* ipco = find(inIprp, "ipco");
    if (!ipco)
        return {};
    const std::vector<Box> inIpco = boxesIn(heic, ipco->body, ipco->end);
    const Box* hvcC = find(inIpco, "hvcC");
    if (!hvcC)
        return {};
    // The coded picture: the first item's one extent (heif-enc writes iloc version 0 or 1 with
    // four-byte offsets and lengths, and a four-byte base offset or none).
    const std::string_view l = std::string_view(heic).substr(iloc->body, iloc->end - iloc->body);
    const int version = std::uint8_t(l[0]);
    const int offsetSize = std::uint8_t(l[4]) >> 4, lengthSize = std::uint8_t(l[4]) & 15;
    const int baseSize = std::uint8_t(l[5]) >> 4;
    if (offsetSize != 4 || lengthSize != 4 || (baseSize != 0 && baseSize != 4) || version > 1)
        return {};
    std::size_t at = 8 + 2 + (version == 1 ? 2 : 0) + 2;  // behind count, item ID, method, reference
    const std::uint32_t base = baseSize ? be32(l, at) : 0;
    at += static_cast<std::size_t>(baseSize);
    const std::uint32_t extents = (std::uint32_t(std::uint8_t(l[at])) << 8) | std::uint8_t(l[at + 1]);
    if (extents != 1)
        return {};
    const std::uint64_t offset = std::uint64_t(base) + be32(l, at + 2), length = be32(l, at + 6);
    if (offset + length > heic.size())
        return {};
    const std::string tile = heic.substr(offset, length);

    const std::string ftyp = box("ftyp", std::string("heic\0\0\0\0mif1heicmiaf", 20));
    std::string hdlrBody(4, '\0');
    hdlrBody += "pict";
    hdlrBody += std::string(12, '\0');
    hdlrBody.push_back('\0');
    const std::string hdlr = fullBox("hdlr", 0, 0, hdlrBody);
    std::string pitmBody;
    putBe(pitmBody, 1, 2);
    const std::string pitm = fullBox("pitm", 0, 0, pitmBody);
    std::string iinfBody;
    putBe(iinfBody, 5, 2);
    for (std::uint32_t id = 1; id <= 5; ++id) {
        std::string infe;
        putBe(infe, id, 2);
        putBe(infe, 0, 2);
        infe += id == 1 ? "grid" : "hvc1";
        infe.push_back('\0');
        iinfBody += fullBox("infe", 2, id == 1 ? 0 : 1, infe);  // the tiles hidden
    }
    const std::string iinf = fullBox("iinf", 0, 0, iinfBody);
    std::string dimg;
    putBe(dimg, 1, 2);
    putBe(dimg, 4, 2);
    for (std::uint32_t id = 2; id <= 5; ++id)
        putBe(dimg, id, 2);
    const std::string iref = fullBox("iref", 0, 0, box("dimg", dimg));
    auto ispe = [](std::uint32_t side) {
        std::string b;
        putBe(b, side, 4);
        putBe(b, side, 4);
        return fullBox("ispe", 0, 0, b);
    };
    const std::string ipcoBox = box("ipco", heic.substr(hvcC->start, hvcC->end - hvcC->start) + ispe(64) + ispe(128));
    std::string ipma;
    putBe(ipma, 5, 4);
    putBe(ipma, 1, 2);
    putBe(ipma, 1, 1);
    putBe(ipma, 3, 1);
    for (std::uint32_t id = 2; id <= 5; ++id) {
        putBe(ipma, id, 2);
        putBe(ipma, 2, 1);
        putBe(ipma, 0x81, 1);  // hvcC, essential
        putBe(ipma, 2, 1);
    }
    const std::string iprpBox = box("iprp", ipcoBox + fullBox("ipma", 0, 0, ipma));
    // The grid's description (2 x 2 tiles, 128 x 128) in the meta box's idat, as phones keep it;
    // the tile's data in mdat.
    std::string grid;
    putBe(grid, 0, 1);
    putBe(grid, 0, 1);
    putBe(grid, 1, 1);
    putBe(grid, 1, 1);
    putBe(grid, 128, 2);
    putBe(grid, 128, 2);
    const std::string idat = box("idat", grid);
    auto ilocWith = [&](std::uint32_t tileAt) {
        std::string b;
        putBe(b, 0x44, 1);  // four-byte offsets and lengths
        putBe(b, 0x40, 1);  // and base offsets, as libheif writes them
        putBe(b, 5, 2);
        for (std::uint32_t id = 1; id <= 5; ++id) {
            putBe(b, id, 2);
            putBe(b, id == 1 ? 1 : 0, 2);  // the grid's description in idat, the tiles in the file
            putBe(b, 0, 2);
            putBe(b, 0, 4);
            putBe(b, 1, 2);
            putBe(b, id == 1 ? 0 : tileAt, 4);
            putBe(b, id == 1 ? grid.size() : tile.size(), 4);
        }
        return fullBox("iloc", 1, 0, b);
    };
    // In the order libheif writes: the item locations before the item infos.
    auto metaWith = [&](std::uint32_t tileAt) {
        return fullBox("meta", 0, 0, hdlr + pitm + ilocWith(tileAt) + iinf + iref + iprpBox + idat);
    };
    const std::size_t tileAt = ftyp.size() + metaWith(0).size() + 8;
    return ftyp + metaWith(static_cast<std::uint32_t>(tileAt)) + box("mdat", tile);
}

// The sized big-endian number of `bytes` (0, 2, 4 or 8) at `at`; moves `at` on.
inline std::uint64_t takeBe(std::string_view s, std::size_t& at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes && at < s.size(); ++i)
        v = (v << 8) | std::uint8_t(s[at++]);
    return v;
}

struct Extent {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// Where the first item of `itemType` ("Exif") of a HEIF file lies: its first extent in the file.
inline std::optional<Extent> heifItemExtent(std::string_view heic, std::string_view itemType)
{
    const std::vector<Box> top = boxesIn(heic, 0, heic.size());
    const Box* meta = find(top, "meta");
    if (!meta)
        return std::nullopt;
    const std::vector<Box> inMeta = boxesIn(heic, meta->body + 4, meta->end);
    const Box* iinf = find(inMeta, "iinf");
    const Box* iloc = find(inMeta, "iloc");
    if (!iinf || !iloc)
        return std::nullopt;
    std::size_t at = iinf->body;
    const int infVersion = std::uint8_t(heic[at]);
    at += 4 + (infVersion == 0 ? 2 : 4);
    std::uint64_t id = 0;
    for (const Box& infe : boxesIn(heic, at, iinf->end)) {
        std::size_t p = infe.body;
        const int version = std::uint8_t(heic[p]);
        p += 4;
        const std::uint64_t itemId = takeBe(heic, p, version == 3 ? 4 : 2);
        p += 2;
        if (version >= 2 && heic.substr(p, 4) == itemType) {
            id = itemId;
            break;
        }
    }
    if (id == 0)
        return std::nullopt;
    at = iloc->body;
    const int version = std::uint8_t(heic[at]);
    at += 4;
    const int offsetSize = std::uint8_t(heic[at]) >> 4, lengthSize = std::uint8_t(heic[at]) & 15;
    const int baseSize = std::uint8_t(heic[at + 1]) >> 4, indexSize = version >= 1 ? std::uint8_t(heic[at + 1]) & 15 : 0;
    at += 2;
    const std::uint64_t items = takeBe(heic, at, version == 2 ? 4 : 2);
    for (std::uint64_t i = 0; i < items && at < iloc->end; ++i) {
        const std::uint64_t itemId = takeBe(heic, at, version == 2 ? 4 : 2);
        const std::uint64_t method = version >= 1 ? takeBe(heic, at, 2) & 15 : 0;
        takeBe(heic, at, 2);
        const std::uint64_t base = takeBe(heic, at, baseSize);
        const std::uint64_t extents = takeBe(heic, at, 2);
        for (std::uint64_t e = 0; e < extents; ++e) {
            takeBe(heic, at, indexSize);
            const std::uint64_t offset = takeBe(heic, at, offsetSize);
            const std::uint64_t length = takeBe(heic, at, lengthSize);
            if (itemId == id && e == 0 && method == 0)
                return Extent{base + offset, length};
        }
    }
    return std::nullopt;
}

// The parts of a file a reader of its capture date needs at least: for HEIF the boxes up to the
// end of meta and the Exif item; for a movie each top-level box's header up to the movie header
// and the movie header whole.
inline std::vector<Extent> neededParts(std::string_view file)
{
    std::vector<Extent> parts;
    const std::vector<Box> top = boxesIn(file, 0, file.size());
    if (const Box* meta = find(top, "meta")) {
        parts.push_back({0, meta->end});
        if (const auto exif = heifItemExtent(file, "Exif"))
            parts.push_back(*exif);
        return parts;
    }
    for (const Box& b : top) {
        if (b.type == "moov") {
            parts.push_back({b.start, b.end - b.start});
            break;
        }
        parts.push_back({b.start, 16});
    }
    return parts;
}

}  // namespace container_fixtures
