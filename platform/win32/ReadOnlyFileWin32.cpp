#include "ReadOnlyFile.h"

#include "Errors.h"

#include <utility>

// The Windows backend opens no file for reading yet: commands that need a file's content are not
// offered there.
namespace platform {

ReadOnlyFile::~ReadOnlyFile() = default;

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
{
    *this = std::move(other);
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept
{
    handle_ = std::exchange(other.handle_, kNoHandle);
    return *this;
}

void ReadOnlyFile::close()
{
    handle_ = kNoHandle;
}

int ReadOnlyFile::open(const DirectoryHandle&, const std::string&, const FileIdentity&)
{
    return error::InvalidArgument;
}

int ReadOnlyFile::read(std::uint64_t, std::size_t, std::string& bytes) const
{
    bytes.clear();
    return error::BadHandle;
}

}  // namespace platform
