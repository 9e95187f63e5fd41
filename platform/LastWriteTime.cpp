#include "LastWriteTime.h"

#include "FileSystem.h"
#include "LocalTime.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

std::function<void()>& betweenLookAndStamp()
{
    static std::function<void()> step;
    return step;
}

// 0 when an entry of this mode may be stamped, else the code it is refused with.
int refusalOf(const struct stat& looked)
{
    if (S_ISDIR(looked.st_mode))
        return EISDIR;
    if (!S_ISREG(looked.st_mode))
        return EINVAL;
    // Refused here, since the kernel lets a privileged caller stamp a read-only file.
    if (attributesFor({}, false, true, looked.st_mode) & attr::ReadOnly)
        return EACCES;
    return 0;
}

}  // namespace

int setLastWriteTime(const DirectoryHandle& directory, const std::string& name, FileStamp stamp)
{
    const auto fields = unpackFileStamp(stamp);
    if (!fields)
        return EINVAL;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return EINVAL;
    if (!directory.isOpen())
        return EBADF;
    const int dir = directory.native();
    const char* entry = name.c_str();

    // Looked at and stamped by name, never opened: a FIFO or a device never sees an open, and
    // a name swapped in between can at most get its own time set.
    struct stat looked {};
    if (::fstatat(dir, entry, &looked, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    int follow = AT_SYMLINK_NOFOLLOW;
    if (S_ISLNK(looked.st_mode)) {
        // The list shows links to files: the target is what gets stamped.
        if (::fstatat(dir, entry, &looked, 0) != 0)
            return errno;
        follow = 0;
    }
    if (const int refused = refusalOf(looked))
        return refused;
    if (const auto& step = betweenLookAndStamp())
        step();
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(instantOfLocalTime(*fields)), 0}};
    if (::utimensat(dir, entry, times, follow) != 0)
        return errno;
    return 0;
}

void setBetweenLookAndStamp(std::function<void()> step)
{
    betweenLookAndStamp() = std::move(step);
}

}  // namespace platform
