#include "Host.h"

#include "DirentStream.h"
#include "Errors.h"
#include "ListedFiles.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform::host {

namespace {

DirectoryIdentity identityOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

int startWalk(std::intptr_t handle, WalkedVolume& volume, DirectoryIdentity& identity)
{
    struct statx sx {};
    if (::statx(static_cast<int>(handle), "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO | STATX_MNT_ID,
                &sx) != 0)
        return errno;
    if (!S_ISDIR(sx.stx_mode))
        return ENOTDIR;
    identity = {static_cast<std::uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)), sx.stx_ino};
    volume = {identity.device, (sx.stx_mask & STATX_MNT_ID) ? sx.stx_mnt_id : 0,
              entriesCarryInodes(static_cast<int>(handle))};
    return 0;
}

int readWalkedDirectory(std::intptr_t handle, bool own, const WalkedVolume& volume, std::vector<std::string>& files,
                        std::vector<FileIdentity>& identities, std::vector<std::string>& subdirectories)
{
    // A held handle keeps its position: the reading goes through a descriptor of its own.
    const int fd = own ? static_cast<int>(handle)
                       : ::openat(static_cast<int>(handle), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const std::optional<std::uint64_t> entriesDevice =
        volume.entriesCarryInodes ? std::optional<std::uint64_t>(volume.device) : std::nullopt;
    DirentStream entries(fd);
    const std::int64_t moment = listingMoment();
    FileIdentity identity;
    while (const dirent* e = entries.next()) {
        const char* name = e->d_name;
        // Hidden names (and "." and "..") are neither listed nor entered; a name holding a
        // backslash has no path form.
        if (name[0] == '.' || std::strchr(name, '\\'))
            continue;
        bool directory = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            directory = ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (directory) {
            subdirectories.emplace_back(name);
        } else if (isListedFile(fd, e, entriesDevice, &identity)) {
            // The list shows a link to a regular file; a link to a directory is not entered.
            identity.listedAt = moment;
            files.emplace_back(name);
            identities.push_back(identity);
        }
    }
    const int result = errno;
    if (!own)
        ::close(fd);
    return result;
}

int openWalkedSubdirectory(std::intptr_t parent, const std::string& name, const WalkedVolume& volume,
                           std::intptr_t& handle, DirectoryIdentity& identity)
{
    const int dir = static_cast<int>(parent);
    // Looked at before it is opened, so that no mount is ever triggered or entered.
    struct statx sx {};
    if (::statx(dir, name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT,
                STATX_TYPE | STATX_INO | STATX_MNT_ID, &sx) != 0)
        return errno;
    if (!S_ISDIR(sx.stx_mode))
        return ENOTDIR;
    const std::uint64_t device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    const bool mountRoot = (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    if (device != volume.device || mountRoot || ((sx.stx_mask & STATX_MNT_ID) && volume.mount != 0 && sx.stx_mnt_id != volume.mount))
        return EXDEV;
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? ENOTDIR : errno;
    // What was opened must be what was looked at: a mount or a swap in between is not walked.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != device || st.st_ino != sx.stx_ino) {
        ::close(fd);
        return EXDEV;
    }
    identity = identityOf(st);
    handle = fd;
    return 0;
}

int reopenWalkedDirectory(std::intptr_t parent, const std::string& name, const DirectoryIdentity& expected,
                          std::intptr_t& handle)
{
    const int fd = ::openat(static_cast<int>(parent), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? ENOTDIR : errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(identityOf(st) == expected)) {
        ::close(fd);
        return ESTALE;
    }
    handle = fd;
    return 0;
}

}  // namespace platform::host
