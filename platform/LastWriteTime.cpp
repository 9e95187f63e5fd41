#include "LastWriteTime.h"

#include "Errors.h"
#include "Host.h"
#include "LocalTime.h"

#include <optional>

namespace platform {

namespace {

std::function<void()>& betweenLookAndStamp()
{
    static std::function<void()> step;
    return step;
}

// The instant of a stamp, or nullopt for one that names no date.
std::optional<FileTime> instantOf(FileStamp stamp)
{
    const auto fields = unpackFileStamp(stamp);
    if (!fields)
        return std::nullopt;
    return FileTime{instantOfLocalTime(*fields), 0};
}

}  // namespace

void host::stepBetweenLookAndStamp()
{
    if (const auto& step = betweenLookAndStamp())
        step();
}

int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp)
{
    const auto time = instantOf(stamp);
    return time ? host::setLastWriteTime(directory, name, *time, nullptr, nullptr, nullptr) : error::InvalidArgument;
}

int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp,
                     StampedFile& stamped)
{
    const auto time = instantOf(stamp);
    return time ? host::setLastWriteTime(directory, name, *time, nullptr, nullptr, &stamped) : error::InvalidArgument;
}

int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, const FileIdentity& listed,
                     FileStamp stamp, StampedFile& stamped)
{
    const auto time = instantOf(stamp);
    return time ? host::setLastWriteTime(directory, name, *time, &listed, nullptr, &stamped) : error::InvalidArgument;
}

int restoreLastWriteTime(const DirectoryHandle& directory, const std::string& name, const StampedFile& stamped)
{
    return host::setLastWriteTime(directory, name, stamped.previous, nullptr, &stamped, nullptr);
}

void setBetweenLookAndStamp(std::function<void()> step)
{
    betweenLookAndStamp() = std::move(step);
}

int getLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileTime& time)
{
    return host::getLastWriteTime(directory, name, time);
}

}  // namespace platform
