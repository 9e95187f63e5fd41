#include "MovieDate.h"
#include "SharedLibrary.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <cstdint>
#include <string>
#include <string_view>

namespace photo {

namespace {

// libavformat is loaded at the first movie, not with the program: it brings libavcodec and some
// hundred further libraries. The functions are those of the major version the program was built
// against, so the structures match.
struct AvFormat {
    decltype(&av_log_set_level) logSetLevel = nullptr;
    decltype(&av_find_input_format) findInputFormat = nullptr;
    decltype(&av_malloc) malloc = nullptr;
    decltype(&av_free) free = nullptr;
    decltype(&av_freep) freep = nullptr;
    decltype(&av_dict_get) dictGet = nullptr;
    decltype(&avio_alloc_context) ioAllocContext = nullptr;
    decltype(&avio_context_free) ioContextFree = nullptr;
    decltype(&avformat_alloc_context) allocContext = nullptr;
    decltype(&avformat_open_input) openInput = nullptr;
    decltype(&avformat_close_input) closeInput = nullptr;
    decltype(&avformat_version) version = nullptr;
    bool loaded = false;
};

AvFormat load()
{
    AvFormat api;
    // The symbols of libavutil come through the library's own dependencies.
    const SharedLibrary library("libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR));
    api.loaded = library.take("av_log_set_level", api.logSetLevel) &&
                 library.take("av_find_input_format", api.findInputFormat) && library.take("av_malloc", api.malloc) &&
                 library.take("av_free", api.free) && library.take("av_freep", api.freep) &&
                 library.take("av_dict_get", api.dictGet) && library.take("avio_alloc_context", api.ioAllocContext) &&
                 library.take("avio_context_free", api.ioContextFree) &&
                 library.take("avformat_alloc_context", api.allocContext) &&
                 library.take("avformat_open_input", api.openInput) &&
                 library.take("avformat_close_input", api.closeInput) && library.take("avformat_version", api.version);
    if (api.loaded)
        api.logSetLevel(AV_LOG_QUIET);
    return api;
}

const AvFormat& avformat()
{
    static const AvFormat api = load();
    return api;
}

struct ReaderState {
    ByteSource& source;
    std::int64_t position = 0;
    bool askedBeyondEnd = false;  // the demuxer wanted bytes the file does not have
};

int readPacket(void* opaque, std::uint8_t* into, int size)
{
    auto& s = *static_cast<ReaderState*>(opaque);
    if (size <= 0)
        return AVERROR(EINVAL);
    const std::int64_t got = s.source.read(static_cast<std::uint64_t>(s.position), into, static_cast<std::size_t>(size));
    if (got < 0)
        return AVERROR(EIO);
    if (got == 0) {
        s.askedBeyondEnd = true;
        return AVERROR_EOF;
    }
    s.position += got;
    return static_cast<int>(got);
}

std::int64_t seekTo(void* opaque, std::int64_t offset, int whence)
{
    auto& s = *static_cast<ReaderState*>(opaque);
    const auto size = static_cast<std::int64_t>(s.source.size());
    whence &= ~AVSEEK_FORCE;
    std::int64_t to = 0;
    switch (whence) {
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        to = offset;
        break;
    case SEEK_CUR:
        to = s.position + offset;
        break;
    case SEEK_END:
        to = size + offset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (to < 0 || to > size)
        return AVERROR(EINVAL);
    s.position = to;
    return to;
}

// No demuxer opens another file beside this one (a movie's data references, a playlist's parts).
int refuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

std::string valueOf(const AVDictionary* dictionary, const char* key)
{
    const AVDictionaryEntry* entry = avformat().dictGet(dictionary, key, nullptr, 0);
    return entry && entry->value ? std::string(entry->value) : std::string();
}

constexpr int kBufferSize = 4096;

std::uint64_t be(const unsigned char* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Whether the file's top-level boxes reach a whole movie header ('moov'). The demuxer reads a
// cut one to its end and takes zeros for the rest, which gives a wrong date.
bool holdsWholeMovieHeader(ByteSource& source)
{
    const std::uint64_t size = source.size();
    std::uint64_t at = 0;
    for (int boxes = 0; boxes < 100000 && at + 8 <= size; ++boxes) {
        unsigned char head[16];
        const std::size_t wanted = at + 16 <= size ? 16 : 8;
        if (source.read(at, head, wanted) != static_cast<std::int64_t>(wanted))
            return false;
        std::uint64_t boxSize = be(head, 4);
        if (boxSize == 1) {
            if (wanted < 16)
                return false;
            boxSize = be(head + 8, 8);
            if (boxSize < 16)
                return false;
        } else if (boxSize == 0) {
            boxSize = size - at;
        } else if (boxSize < 8) {
            return false;
        }
        if (boxSize > size - at)
            return false;
        if (std::string_view(reinterpret_cast<const char*>(head) + 4, 4) == "moov")
            return true;
        at += boxSize;
    }
    return false;
}

}  // namespace

bool readMovieDateTexts(ByteSource& source, FileKind kind, MovieDateTexts& texts)
{
    texts = {};
    const AvFormat& av = avformat();
    if (!av.loaded)
        return false;
    const AVInputFormat* format = av.findInputFormat(kind == FileKind::Matroska ? "matroska" : "mov");
    if (!format)
        return false;
    if (kind == FileKind::QuickTime && !holdsWholeMovieHeader(source))
        return false;
    ReaderState state{source};
    auto* buffer = static_cast<unsigned char*>(av.malloc(kBufferSize));
    if (!buffer)
        return false;
    AVIOContext* io = av.ioAllocContext(buffer, kBufferSize, 0, &state, readPacket, nullptr, seekTo);
    if (!io) {
        av.free(buffer);
        return false;
    }
    AVFormatContext* context = av.allocContext();
    bool read = false;
    if (context) {
        context->pb = io;
        context->flags |= AVFMT_FLAG_CUSTOM_IO;
        context->io_open = refuseOpen;
        // On failure avformat_open_input frees the context itself.
        if (av.openInput(&context, nullptr, format, nullptr) == 0) {
            // Matroska's headers lie before its first cluster, where the demuxer stops: one that
            // needed more than the file holds was cut within them.
            const bool whole = kind != FileKind::Matroska || !state.askedBeyondEnd;
            texts.appleCreationDate = valueOf(context->metadata, "com.apple.quicktime.creationdate");
            texts.containerTime = valueOf(context->metadata, "creation_time");
            if (context->nb_streams > 0)
                texts.firstTrackTime = valueOf(context->streams[0]->metadata, "creation_time");
            av.closeInput(&context);
            read = whole;
        }
    }
    av.freep(&io->buffer);
    av.ioContextFree(&io);
    return read;
}

std::string movieLibrary()
{
    if (!avformat().loaded)
        return "libavformat." + std::to_string(LIBAVFORMAT_VERSION_MAJOR) + " (nicht vorhanden)";
    const unsigned v = avformat().version();
    return "libavformat " + std::to_string(v >> 16) + "." + std::to_string((v >> 8) & 0xFF) + "." +
           std::to_string(v & 0xFF);
}

}  // namespace photo
