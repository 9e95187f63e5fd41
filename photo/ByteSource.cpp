#include "ByteSource.h"

#include <algorithm>
#include <cstring>

namespace photo {

std::int64_t ByteSource::read(std::uint64_t offset, void* into, std::size_t count)
{
    const std::uint64_t available = offset < size() ? size() - offset : 0;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, available));
    if (wanted == 0)
        return 0;
    if (wanted > limit_ - std::min(limit_, bytesRead_))
        return -1;
    const std::int64_t got = readAt(offset, into, wanted);
    if (got > 0)
        bytesRead_ += static_cast<std::uint64_t>(got);
    return got;
}

std::int64_t FileSource::readAt(std::uint64_t offset, void* into, std::size_t count)
{
    if (offset + count <= start_.size()) {
        std::memcpy(into, start_.data() + offset, count);
        return static_cast<std::int64_t>(count);
    }
    if (offset >= windowAt_ && offset + count <= windowAt_ + window_.size()) {
        std::memcpy(into, window_.data() + (offset - windowAt_), count);
        return static_cast<std::int64_t>(count);
    }
    constexpr std::size_t kWindow = 16 * 1024;
    if (count < kWindow) {
        if (file_.read(offset, kWindow, window_) != 0)
            return -1;
        windowAt_ = offset;
        bytesFromFile_ += window_.size();
        const std::size_t got = std::min(count, window_.size());
        std::memcpy(into, window_.data(), got);
        return static_cast<std::int64_t>(got);
    }
    if (file_.read(offset, count, buffer_) != 0)
        return -1;
    bytesFromFile_ += buffer_.size();
    std::memcpy(into, buffer_.data(), buffer_.size());
    return static_cast<std::int64_t>(buffer_.size());
}

std::int64_t MemorySource::readAt(std::uint64_t offset, void* into, std::size_t count)
{
    std::memcpy(into, content_.data() + offset, count);
    return static_cast<std::int64_t>(count);
}

}  // namespace photo
