#include "LastWriteTime.h"

#include "Errors.h"
#include "Host.h"
#include "LocalTime.h"

#include <optional>

namespace platform {

namespace {

std::function<void()>& betweenLookAndStamp()
{
    // One step for the whole process, with no lock around it, so it must not be replaced while
    // another thread is stamping.
    static std::function<void()> step;
    return step;
}

std::function<void(bool)>& betweenStampAndReadBack()
{
    static std::function<void(bool)> step;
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

// The host's stamp, with the test's step handed in where one is set.
int stamp(const DirectoryHandle& directory, const std::string& name, const FileTime& time, host::StampRequest request)
{
    if (betweenLookAndStamp())
        request.betweenLookAndStamp = &betweenLookAndStamp();
    if (betweenStampAndReadBack())
        request.betweenStampAndReadBack = &betweenStampAndReadBack();
    return host::setLastWriteTime(directory.native(), name, time, request);
}

}  // namespace

int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp)
{
    const auto time = instantOf(stamp);
    // The parameter `stamp` hides the function of that name, hence the platform:: qualifier.
    return time ? platform::stamp(directory, name, *time, {}) : error::InvalidArgument;
}

int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp,
                     StampedFile& stamped)
{
    const auto time = instantOf(stamp);
    return time ? platform::stamp(directory, name, *time, {.done = &stamped}) : error::InvalidArgument;
}

namespace {

// The request that stamps the listed entry with these times.
host::StampRequest requestFor(const FileIdentity& listed, const StampTimes& times, StampedFile& stamped)
{
    host::StampRequest request{.listed = &listed, .done = &stamped};
    if (times.fromOwn)
        request.fromOwn = &times.fromOwn;
    if (times.accessed)
        request.accessed = &*times.accessed;
    return request;
}

}  // namespace

int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, const FileIdentity& listed,
                     const StampTimes& times, StampedFile& stamped)
{
    return platform::stamp(directory, name, times.modified, requestFor(listed, times, stamped));
}

int setDirectoryLastWriteTime(const DirectoryHandle& directory, const std::string& name, const FileIdentity& listed,
                              const StampTimes& times, StampedFile& stamped)
{
    host::StampRequest request = requestFor(listed, times, stamped);
    request.directory = true;
    return platform::stamp(directory, name, times.modified, request);
}

int restoreLastWriteTime(const DirectoryHandle& directory, const std::string& name, const StampedFile& stamped)
{
    return stamp(directory, name, stamped.previous, {.expected = &stamped, .directory = stamped.directory});
}

const std::function<void()>* host::stepBetweenLookAndUse()
{
    return betweenLookAndStamp() ? &betweenLookAndStamp() : nullptr;
}

void setBetweenLookAndStamp(std::function<void()> step)
{
    // An empty function takes the step out again, since stamp() tests for one before handing it
    // on.
    betweenLookAndStamp() = std::move(step);
}

void setBetweenStampAndReadBack(std::function<void(bool accessTimeGiven)> step)
{
    betweenStampAndReadBack() = std::move(step);
}

int getLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileTime& time)
{
    return host::getLastWriteTime(directory.native(), name, time);
}

int getLastWriteTime(const DirectoryHandle& directory, const std::string& name, const FileIdentity& listed,
                     FileTime& time)
{
    return host::getLastWriteTime(directory.native(), name, listed, time);
}

}  // namespace platform
