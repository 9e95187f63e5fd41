#pragma once
// The bytes of one file as the container readers ask for them: from an open file or from memory,
// counted, and refused beyond a limit, so a hostile file cannot make a reader pull in more.

#include "platform/ReadOnlyFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace photo {

class ByteSource {
public:
    explicit ByteSource(std::uint64_t limit) : limit_(limit) {}
    virtual ~ByteSource() = default;
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    virtual std::uint64_t size() const = 0;

    // Up to `count` bytes from `offset` into `into` (fewer at the end). The number of bytes, or -1
    // on a read error or when they would take the bytes read beyond the limit.
    std::int64_t read(std::uint64_t offset, void* into, std::size_t count);

    std::uint64_t bytesRead() const { return bytesRead_; }
    std::uint64_t limit() const { return limit_; }

protected:
    // The bytes themselves: how many, or -1.
    virtual std::int64_t readAt(std::uint64_t offset, void* into, std::size_t count) = 0;

private:
    std::uint64_t limit_;
    std::uint64_t bytesRead_ = 0;
};

// An open file; the bytes of its start already read are handed over and served again. Small
// reads (libheif reads boxes a few bytes at a time) are served from a window read ahead.
class FileSource final : public ByteSource {
public:
    FileSource(const platform::ReadOnlyFile& file, std::uint64_t limit, std::string start = {})
        : ByteSource(limit), file_(file), start_(std::move(start))
    {
    }
    std::uint64_t size() const override { return file_.size(); }
    // The bytes read from the file itself, beyond the start handed over.
    std::uint64_t bytesFromFile() const { return bytesFromFile_; }

private:
    std::int64_t readAt(std::uint64_t offset, void* into, std::size_t count) override;
    const platform::ReadOnlyFile& file_;
    std::string start_;
    std::string window_;
    std::uint64_t windowAt_ = 0;
    std::string buffer_;
    std::uint64_t bytesFromFile_ = 0;
};

class MemorySource final : public ByteSource {
public:
    MemorySource(std::string_view content, std::uint64_t limit) : ByteSource(limit), content_(content) {}
    std::uint64_t size() const override { return content_.size(); }

private:
    std::int64_t readAt(std::uint64_t offset, void* into, std::size_t count) override;
    std::string_view content_;
};

}  // namespace photo
