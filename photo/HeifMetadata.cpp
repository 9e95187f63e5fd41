#include "HeifMetadata.h"

#include <libheif/heif.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace photo {

namespace {

struct ReaderState {
    ByteSource& source;
    std::int64_t position = 0;
};

std::int64_t positionOf(void* state)
{
    return static_cast<ReaderState*>(state)->position;
}

int readInto(void* data, std::size_t size, void* state)
{
    auto& s = *static_cast<ReaderState*>(state);
    const std::int64_t got = s.source.read(static_cast<std::uint64_t>(s.position), data, size);
    if (got != static_cast<std::int64_t>(size))
        return 1;
    s.position += got;
    return 0;
}

int seekTo(std::int64_t position, void* state)
{
    auto& s = *static_cast<ReaderState*>(state);
    if (position < 0 || static_cast<std::uint64_t>(position) > s.source.size())
        return 1;
    s.position = position;
    return 0;
}

heif_reader_grow_status waitForSize(std::int64_t target, void* state)
{
    auto& s = *static_cast<ReaderState*>(state);
    return target >= 0 && static_cast<std::uint64_t>(target) <= s.source.size() ? heif_reader_grow_status_size_reached
                                                                                 : heif_reader_grow_status_size_beyond_eof;
}

const heif_reader kReader = {1, positionOf, readInto, seekTo, waitForSize};

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};

std::uint32_t be32(std::string_view s)
{
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

// A HEIF Exif item: a 32-bit offset to the TIFF header, then (some writers) "Exif\0\0" and the
// TIFF block.
std::string tiffBlockOf(std::string item)
{
    if (item.size() < 4)
        return {};
    const std::uint64_t at = 4 + std::uint64_t(be32(item));
    if (at >= item.size())
        return {};
    item.erase(0, static_cast<std::size_t>(at));
    if (item.size() >= 6 && std::string_view(item).substr(0, 6) == std::string_view("Exif\0\0", 6))
        item.erase(0, 6);
    return item;
}

}  // namespace

bool readHeifMetadata(ByteSource& source, HeifMetadata& metadata)
{
    metadata = {};
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        return false;
    ReaderState state{source};
    if (heif_context_read_from_reader(context.get(), &kReader, &state, nullptr).code != heif_error_Ok)
        return false;
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok || !primary)
        return false;
    const std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);
    const int count = heif_image_handle_get_number_of_metadata_blocks(primary, nullptr);
    if (count <= 0)
        return true;
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    const int listed = heif_image_handle_get_list_of_metadata_block_IDs(primary, nullptr, ids.data(), count);
    for (int i = 0; i < listed; ++i) {
        const std::string_view type = heif_image_handle_get_metadata_type(primary, ids[static_cast<std::size_t>(i)]);
        const std::string_view contentType =
            heif_image_handle_get_metadata_content_type(primary, ids[static_cast<std::size_t>(i)]);
        const bool exif = type == "Exif";
        const bool xmp = type == "mime" && contentType == "application/rdf+xml";
        if (!exif && !xmp)
            continue;
        // A block is never larger than what may still be read of the file.
        const std::size_t size = heif_image_handle_get_metadata_size(primary, ids[static_cast<std::size_t>(i)]);
        if (size == 0 || size > source.size() || size > source.limit() - std::min(source.limit(), source.bytesRead()))
            continue;
        std::string block(size, '\0');
        if (heif_image_handle_get_metadata(primary, ids[static_cast<std::size_t>(i)], block.data()).code != heif_error_Ok)
            continue;
        if (exif) {
            if (std::string tiff = tiffBlockOf(std::move(block)); !tiff.empty())
                metadata.exif.push_back(std::move(tiff));
        } else {
            metadata.xmp.push_back(std::move(block));
        }
    }
    return true;
}

std::string heifLibrary()
{
    return std::string("libheif ") + heif_get_version();
}

}  // namespace photo
