#include "HeifMetadata.h"
#include "SharedLibrary.h"

#include <libheif/heif.h>
#include <libheif/heif_version.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace photo {

namespace {

// libheif is loaded at the first HEIF or AVIF file, not with the program: it brings its decoders
// (libde265, libaom, libdav1d, libx265, libhwy), whose loading and set-up would lengthen every
// start. The functions are those of the major version the program was built against.
struct Heif {
    decltype(&heif_get_version) version = nullptr;
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_read_from_reader) readFromReader = nullptr;
    decltype(&heif_context_get_primary_image_handle) primaryImageHandle = nullptr;
    decltype(&heif_image_handle_release) handleRelease = nullptr;
    decltype(&heif_image_handle_get_number_of_metadata_blocks) metadataBlockCount = nullptr;
    decltype(&heif_image_handle_get_list_of_metadata_block_IDs) metadataBlockIds = nullptr;
    decltype(&heif_image_handle_get_metadata_type) metadataType = nullptr;
    decltype(&heif_image_handle_get_metadata_content_type) metadataContentType = nullptr;
    decltype(&heif_image_handle_get_metadata_size) metadataSize = nullptr;
    decltype(&heif_image_handle_get_metadata) metadata = nullptr;
    bool loaded = false;
};

constexpr int kMajorVersion = LIBHEIF_NUMERIC_VERSION >> 24;

Heif load()
{
    Heif api;
    const SharedLibrary library("libheif.so." + std::to_string(kMajorVersion));
    api.loaded = library.take("heif_get_version", api.version) &&
                 library.take("heif_context_alloc", api.contextAlloc) &&
                 library.take("heif_context_free", api.contextFree) &&
                 library.take("heif_context_read_from_reader", api.readFromReader) &&
                 library.take("heif_context_get_primary_image_handle", api.primaryImageHandle) &&
                 library.take("heif_image_handle_release", api.handleRelease) &&
                 library.take("heif_image_handle_get_number_of_metadata_blocks", api.metadataBlockCount) &&
                 library.take("heif_image_handle_get_list_of_metadata_block_IDs", api.metadataBlockIds) &&
                 library.take("heif_image_handle_get_metadata_type", api.metadataType) &&
                 library.take("heif_image_handle_get_metadata_content_type", api.metadataContentType) &&
                 library.take("heif_image_handle_get_metadata_size", api.metadataSize) &&
                 library.take("heif_image_handle_get_metadata", api.metadata);
    return api;
}

const Heif& heif()
{
    static const Heif api = load();
    return api;
}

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
    void operator()(heif_context* c) const { heif().contextFree(c); }
};
struct HandleRelease {
    void operator()(heif_image_handle* h) const { heif().handleRelease(h); }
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
    const Heif& api = heif();
    if (!api.loaded)
        return false;
    std::unique_ptr<heif_context, ContextFree> context(api.contextAlloc());
    if (!context)
        return false;
    ReaderState state{source};
    if (api.readFromReader(context.get(), &kReader, &state, nullptr).code != heif_error_Ok)
        return false;
    heif_image_handle* primary = nullptr;
    if (api.primaryImageHandle(context.get(), &primary).code != heif_error_Ok || !primary)
        return false;
    const std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);
    const int count = api.metadataBlockCount(primary, nullptr);
    if (count <= 0)
        return true;
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    const int listed = api.metadataBlockIds(primary, nullptr, ids.data(), count);
    for (int i = 0; i < listed; ++i) {
        const heif_item_id id = ids[static_cast<std::size_t>(i)];
        const std::string_view type = api.metadataType(primary, id);
        const std::string_view contentType = api.metadataContentType(primary, id);
        const bool exif = type == "Exif";
        const bool xmp = type == "mime" && contentType == "application/rdf+xml";
        if (!exif && !xmp)
            continue;
        // A block is never larger than what may still be read of the file.
        const std::size_t size = api.metadataSize(primary, id);
        if (size == 0 || size > source.size() || size > source.limit() - std::min(source.limit(), source.bytesRead()))
            continue;
        std::string block(size, '\0');
        if (api.metadata(primary, id, block.data()).code != heif_error_Ok)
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
    if (!heif().loaded)
        return "libheif." + std::to_string(kMajorVersion) + " (nicht vorhanden)";
    return std::string("libheif ") + heif().version();
}

}  // namespace photo
