#include "Host.h"
#include "ListedFiles.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

namespace platform::host {

int openDirectory(const std::string& path, DirectoryUse use, NativeHandle& handle)
{
    // Reading is tried first even for Enter, since an O_PATH descriptor can serve as a base for
    // names but cannot be listed.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that may be entered but not read is still held, for names relative to it.
    if (fd < 0 && errno == EACCES && use == DirectoryUse::Enter)
        fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    handle = fd;
    return 0;
}

int openSubdirectory(NativeHandle directory, const std::string&, const std::string& name,
                     DirectoryUse use, NativeHandle& handle)
{
    const int parent = static_cast<int>(directory);
    int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES && use == DirectoryUse::Enter)
        fd = ::openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    handle = fd;
    return 0;
}

// The status call follows links, so a link to a directory reports its target's device and link
// count.
int subdirectoryLinks(NativeHandle directory, const std::string& name, std::uint64_t& device, std::uint64_t& links)
{
    struct stat st {};
    if (::fstatat(static_cast<int>(directory), name.c_str(), &st, 0) != 0)
        return errno ? errno : ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    device = static_cast<std::uint64_t>(st.st_dev);
    links = static_cast<std::uint64_t>(st.st_nlink);
    return 0;
}

// Changes the working directory of the whole process, for every thread.
int enterDirectory(NativeHandle handle)
{
    return ::fchdir(static_cast<int>(handle)) == 0 ? 0 : errno;
}

// The copy is closed independently but shares the read position with the original.
int duplicateDirectory(NativeHandle handle, NativeHandle& copy)
{
    const int fd = ::fcntl(static_cast<int>(handle), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    copy = fd;
    return 0;
}

void closeDirectory(NativeHandle handle)
{
    ::close(static_cast<int>(handle));
}

// Device and inode are compared together, as inode numbers repeat across file systems. A failing
// status call counts as different.
bool sameDirectory(NativeHandle a, NativeHandle b)
{
    struct stat sa {}, sb {};
    return ::fstat(static_cast<int>(a), &sa) == 0 && ::fstat(static_cast<int>(b), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

int directoryIdentity(NativeHandle handle, DirectoryIdentity& identity)
{
    struct stat st {};
    if (::fstat(static_cast<int>(handle), &st) != 0)
        return errno;
    identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return 0;
}

bool givesChangeNotices(NativeHandle handle)
{
    struct statfs fs {};
    if (::fstatfs(static_cast<int>(handle), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x65735546:  // FUSE (sshfs, bindfs, ntfs-3g, exfat-fuse, ...)
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2/3
    case 0x01021997:  // 9p
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
        return false;
    default:
        return true;
    }
}

// Tells whether the inode number in a directory entry can stand in for the one a status call would
// give. File systems not named here, or not identified, take the slower way through a status call
// for each entry.
bool entriesCarryInodes(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // f2fs
        return true;
    default:
        return false;
    }
}

bool isListedFile(int fd, const dirent* e, const std::optional<std::uint64_t>& entriesDevice, FileIdentity* identity,
                  bool* directory)
{
    if (e->d_type != DT_REG && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    if (!identity) {
        if (e->d_type == DT_REG)
            return true;
        if (::fstatat(fd, e->d_name, &st, 0) != 0)
            return false;
        if (directory)
            *directory = S_ISDIR(st.st_mode);
        return S_ISREG(st.st_mode);
    }
    bool link = e->d_type == DT_LNK;
    if (entriesDevice && e->d_type != DT_UNKNOWN) {
        *identity = {*entriesDevice, static_cast<std::uint64_t>(e->d_ino), 0, 0, link, true};
    } else {
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        link = S_ISLNK(st.st_mode);
        if (directory && S_ISDIR(st.st_mode))
            *directory = true;
        if (!link && !S_ISREG(st.st_mode))
            return false;
        *identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), 0, 0, link, true};
    }
    if (!link)
        return true;
    if (::fstatat(fd, e->d_name, &st, 0) != 0)
        return false;
    if (directory && S_ISDIR(st.st_mode))
        *directory = true;
    if (!S_ISREG(st.st_mode))
        return false;
    identity->targetDevice = static_cast<std::uint64_t>(st.st_dev);
    identity->targetInode = static_cast<std::uint64_t>(st.st_ino);
    return true;
}

std::int64_t listingMoment()
{
    // The fine clock: a birth stamp is never later than the real time of the birth, so no file
    // born before the listing is taken for a later one. Birth stamps by the coarse clock (which
    // may lag it by more than a tick, while fine-grained stamps run ahead of it) can let a file
    // made just after the reading pass; one made later is caught.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

namespace {

// True when an entry is a directory, links followed; its own type answers where it can.
bool isDirectoryEntry(int fd, const dirent* e)
{
    if (e->d_type == DT_DIR)
        return true;
    if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    return ::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int listFiles(NativeHandle handle, ListedFileSink& sink, bool withIdentities)
{
    const std::int64_t moment = listingMoment();
    // A directory stream of its own, so the held handle's position stays untouched.
    const int fd = ::openat(static_cast<int>(handle), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    std::optional<std::uint64_t> entriesDevice;
    struct stat here {};
    if (withIdentities && ::fstat(fd, &here) == 0 && entriesCarryInodes(fd))
        entriesDevice = static_cast<std::uint64_t>(here.st_dev);
    const bool subdirectories = sink.wantsSubdirectories();
    FileIdentity identity;
    int err = 0;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (!e) {
            err = errno;  // 0 at the end; a failing read is no complete list
            break;
        }
        const char* n = e->d_name;
        if (std::strchr(n, '\\'))
            continue;  // names the path form cannot hold
        if (n[0] == '.') {
            // Hidden: no file of the list; a subdirectory all the same, "." and ".." aside.
            if (subdirectories && !(n[1] == '\0' || (n[1] == '.' && n[2] == '\0')) && isDirectoryEntry(fd, e))
                sink.addSubdirectory(n, attr::Directory | attr::Hidden);
            continue;
        }
        if (e->d_type == DT_DIR) {
            if (subdirectories)
                sink.addSubdirectory(n, attr::Directory);
            continue;
        }
        bool directory = false;
        if (!isListedFile(fd, e, entriesDevice, withIdentities ? &identity : nullptr,
                          subdirectories ? &directory : nullptr)) {
            if (directory)
                sink.addSubdirectory(n, attr::Directory);
            continue;
        }
        identity.listedAt = moment;
        sink.add(std::string_view(n), withIdentities ? &identity : nullptr);
    }
    ::closedir(dir);
    return err;
}

}  // namespace platform::host
