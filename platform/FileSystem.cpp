#include "FileSystem.h"

#include "DirectoryHandle.h"
#include "HostCalls.h"
#include "HostPath.h"
#include "MountTable.h"
#include "PathForm.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool isHostDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string hostCurrentDirectory()
{
    std::string buffer(PATH_MAX, '\0');
    if (!::getcwd(buffer.data(), buffer.size()))
        return {};
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

std::string realHostPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

// True for a path form that absolutePath would give back unchanged but for a trailing backslash:
// drive, colon, backslash, then names that are neither empty nor "." or "..". The tree's node
// paths are all of this kind, so their keys need no general resolution.
bool isPlainAbsolute(const std::string& p)
{
    if (p.size() < 3 || p[1] != ':' || p[2] != '\\')
        return false;
    const char d = p[0];
    if (!((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z')))
        return false;
    std::size_t start = 3;
    for (std::size_t i = 3; i <= p.size(); ++i) {
        if (i < p.size() && p[i] != '\\') {
            if (p[i] == '/' || p[i] == '\0')
                return false;
            continue;
        }
        const std::size_t len = i - start;
        if (len == 0 && i < p.size())
            return false;  // doubled backslash
        if ((len == 1 && p[start] == '.') || (len == 2 && p[start] == '.' && p[start + 1] == '.'))
            return false;
        start = i + 1;
    }
    return true;
}

bool hasLowerAscii(const char* begin, const char* end)
{
    for (const char* c = begin; c != end; ++c)
        if (*c >= 'a' && *c <= 'z')
            return true;
    return false;
}

}  // namespace

std::uint32_t attributesFor(const std::string& name, bool isDirectory, bool isRegular, unsigned mode)
{
    std::uint32_t a = 0;
    if (isDirectory)
        a |= attr::Directory;
    else if (isRegular)
        a |= attr::Archive;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        a |= attr::Hidden;
    if ((mode & 0222) == 0)
        a |= attr::ReadOnly;
    return a ? a : attr::Normal;
}

FileSystem& FileSystem::instance()
{
    static FileSystem fs;
    return fs;
}

FileSystem::FileSystem()
{
    installDriveTable(hostDriveTable());
}

void FileSystem::installDriveTable(DriveTable table)
{
    // Roots are compared with getcwd's answers, so they must be real paths. A network root is
    // taken as the mount table gives it: resolving it would touch a server that may be gone.
    for (int i = 0; i < 26; ++i)
        if (Drive* d = table.find(static_cast<char>('A' + i)); d && d->hasMedium && d->type != DriveType::Remote)
            d->hostRoot = normaliseHostPath(realHostPath(d->hostRoot));
    drives_ = std::move(table);
    listings_.clear();
    directories_.clear();
    for (int i = 0; i < 26; ++i)
        driveDirs_[i] = std::string(1, static_cast<char>('A' + i)) + ":\\";
    const std::string current = currentDirectory();
    if (!current.empty())
        driveDirs_[driveIndex(current[0])] = current;
}

DriveType FileSystem::driveType(const std::string& rootPath) const
{
    const auto parts = parsePathForm(rootPath);
    if (!parts || !parts->drive || !parts->components.empty())
        return DriveType::NoRootDir;
    const Drive* d = drives_.find(parts->drive);
    return d ? d->type : DriveType::NoRootDir;
}

std::string FileSystem::absolutePath(const std::string& pathForm) const
{
    const auto parts = parsePathForm(pathForm);
    if (!parts)
        return {};
    std::vector<std::string> components;
    char drive = parts->drive;
    if (!parts->rooted) {
        // Relative: to the current directory, or to the named drive's remembered directory.
        const std::string base = drive ? driveDirectory(drive) : currentDirectory();
        const auto baseParts = parsePathForm(base);
        if (!baseParts || !baseParts->drive)
            return {};
        drive = baseParts->drive;
        components = baseParts->components;
    } else if (!drive) {
        const std::string current = currentDirectory();
        if (current.empty())
            return {};
        drive = current[0];
    }
    components.insert(components.end(), parts->components.begin(), parts->components.end());
    return composePathForm(drive, resolveDots(components));
}

int FileSystem::scanSubdirectories(const std::string& hostDir)
{
    DIR* dir = ::opendir(hostDir.c_str());
    if (!dir)
        return errno ? errno : ENOENT;
    const int fd = ::dirfd(dir);
    Listing listing;
    while (dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
            continue;
        bool isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            isDir = ::fstatat(fd, n, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (!isDir)
            continue;
        std::string name = n;
        if (name.find('\\') != std::string::npos)
            continue;
        auto [it, inserted] = listing.emplace(upperAscii(name), name);
        if (!inserted && name < it->second)
            it->second = std::move(name);
    }
    ::closedir(dir);
    listings_[hostDir] = std::move(listing);
    return 0;
}

void FileSystem::rememberListing(const std::string& hostDir, const std::vector<std::string>& subdirectories)
{
    Listing listing;
    for (const std::string& name : subdirectories) {
        auto [it, inserted] = listing.emplace(upperAscii(name), name);
        if (!inserted && name < it->second)
            it->second = name;
    }
    listings_[hostDir] = std::move(listing);
}

void FileSystem::rememberSubdirectories(const std::string& pathForm, const std::string& hostDir,
                                        const std::vector<std::string>& subdirectories)
{
    rememberListing(hostDir, subdirectories);
    const std::string absolute = isPlainAbsolute(pathForm) ? withoutTrailingSeparator(pathForm) : absolutePath(pathForm);
    // The path rule picks, for a name in upper case, the twin that sorts first by bytes; the scan
    // gave exactly those. For a name in mixed case it would pick the exact one, so such a
    // directory's children are not remembered under upper-case path forms.
    if (absolute.empty() || hasLowerAscii(absolute.data() + 3, absolute.data() + absolute.size()))
        return;
    std::string key = upperAscii(absolute);
    if (key.back() != '\\')
        key.push_back('\\');
    const std::size_t stem = key.size();
    const std::string hostStem = hostDir == "/" ? hostDir : hostDir + "/";
    directories_.reserve(directories_.size() + subdirectories.size());
    for (const std::string& name : subdirectories) {
        key.resize(stem);
        key += name;
        for (std::size_t i = stem; i < key.size(); ++i)
            if (key[i] >= 'a' && key[i] <= 'z')
                key[i] = static_cast<char>(key[i] - 'a' + 'A');
        directories_.insert_or_assign(key, hostStem + name);
    }
}

bool FileSystem::rememberedDirectory(const std::string& pathForm, std::string& hostPath) const
{
    if (directories_.empty())
        return false;
    const std::string absolute = isPlainAbsolute(pathForm) ? withoutTrailingSeparator(pathForm) : absolutePath(pathForm);
    if (absolute.size() <= 3)
        return false;  // roots are never remembered: the drive table knows them
    const auto hit = directories_.find(upperAscii(absolute));
    if (hit == directories_.end())
        return false;
    const Drive* drive = drives_.find(absolute[0]);
    if (!drive || !drive->hasMedium)
        return false;
    // Compare name by name from the end: the host path is the drive's root followed by the names.
    const std::string& host = hit->second;
    std::size_t a = absolute.size(), h = host.size();
    const std::size_t rootLength = drive->hostRoot == "/" ? 0 : drive->hostRoot.size();
    while (a > 3) {
        if (h <= rootLength)
            return false;
        const std::size_t aStart = absolute.rfind('\\', a - 1) + 1;
        const std::size_t hStart = host.rfind('/', h - 1) + 1;
        if (hStart <= rootLength)
            return false;
        const bool same = a - aStart == h - hStart && absolute.compare(aStart, a - aStart, host, hStart, h - hStart) == 0;
        if (!same && hasLowerAscii(absolute.data() + aStart, absolute.data() + a))
            return false;
        a = aStart - 1;
        h = hStart - 1;
    }
    if (h != rootLength)
        return false;
    hostPath = host;
    return true;
}

void FileSystem::forgetDirectory(const std::string& pathForm)
{
    const std::string absolute = isPlainAbsolute(pathForm) ? withoutTrailingSeparator(pathForm) : absolutePath(pathForm);
    directories_.erase(upperAscii(absolute));
}

int FileSystem::resolveName(const std::string& hostDir, const std::string& name, std::string& hostPath)
{
    const std::string exact = joinHost(hostDir, name);
    if (isHostDirectory(exact)) {
        hostPath = exact;
        return 0;
    }
    const std::string key = upperAscii(name);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto listing = listings_.find(hostDir);
        if (listing == listings_.end() || attempt == 1) {
            if (const int err = scanSubdirectories(hostDir))
                return err;
            listing = listings_.find(hostDir);
        }
        const auto hit = listing->second.find(key);
        if (hit != listing->second.end()) {
            const std::string candidate = joinHost(hostDir, hit->second);
            if (isHostDirectory(candidate)) {
                hostPath = candidate;
                return 0;
            }
            listing->second.erase(hit);  // no longer a directory: forget it
        }
    }
    return ENOENT;
}

int FileSystem::resolveParts(char drive, const std::vector<std::string>& components, std::size_t count,
                             std::string& hostPath)
{
    const Drive* d = drives_.find(drive);
    if (!d)
        return ENODEV;
    if (!d->hasMedium)
        return ENOMEDIUM;
    std::string host = d->hostRoot;
    if (!isHostDirectory(host))
        return ENOMEDIUM;
    for (std::size_t i = 0; i < count; ++i) {
        std::string next;
        if (const int err = resolveName(host, components[i], next))
            return err;
        host = std::move(next);
    }
    hostPath = std::move(host);
    return 0;
}

HostCalls& hostCalls()
{
    static HostCalls calls;
    return calls;
}

int FileSystem::lookUpDirectory(const std::string& pathForm, std::string& hostPath)
{
    if (rememberedDirectory(pathForm, hostPath)) {
        ++hostCalls().lookups;
        return 0;
    }
    return resolveDirectory(pathForm, hostPath);
}

int FileSystem::openDirectory(const std::string& pathForm, DirectoryHandle& handle, std::string& hostPath,
                              NameMatch match, DirectoryHandle::Use how)
{
    std::string host;
    int err = 0;
    if (match == NameMatch::Exactly) {
        err = resolveDirectoryExactly(pathForm, host);
    } else if (rememberedDirectory(pathForm, host)) {
        ++hostCalls().lookups;
        err = handle.open(host, how);
        if (err == 0) {
            hostPath = std::move(host);
            return 0;
        }
        if (err != ENOENT && err != ENOTDIR)
            return err;
        forgetDirectory(pathForm);  // gone since it was listed: resolve the path form afresh
        err = resolveDirectory(pathForm, host);
    } else {
        err = resolveDirectory(pathForm, host);
    }
    if (err == 0)
        err = handle.open(host, how);
    if (err == 0)
        hostPath = std::move(host);
    return err;
}

int FileSystem::enterDirectory(const DirectoryHandle& handle, const std::string& pathForm)
{
    if (const int err = handle.enter())
        return err;
    const int slot = pathForm.empty() ? -1 : driveIndex(pathForm[0]);
    if (slot >= 0)
        driveDirs_[slot] = pathForm;
    return 0;
}

int FileSystem::resolveDirectory(const std::string& pathForm, std::string& hostPath)
{
    ++hostCalls().lookups;
    const std::string absolute = absolutePath(pathForm);
    if (absolute.empty())
        return EINVAL;
    const auto parts = parsePathForm(absolute);
    return resolveParts(parts->drive, parts->components, parts->components.size(), hostPath);
}

int FileSystem::resolveDirectoryExactly(const std::string& pathForm, std::string& hostPath)
{
    ++hostCalls().lookups;
    const std::string absolute = absolutePath(pathForm);
    if (absolute.empty())
        return EINVAL;
    const auto parts = parsePathForm(absolute);
    std::string host;
    if (const int err = resolveParts(parts->drive, {}, 0, host))
        return err;
    for (const std::string& name : parts->components) {
        host = joinHost(host, name);
        if (!isHostDirectory(host))
            return ENOENT;
    }
    hostPath = std::move(host);
    return 0;
}

int FileSystem::resolveFile(const std::string& pathForm, std::string& hostPath)
{
    ++hostCalls().lookups;
    const std::string absolute = absolutePath(pathForm);
    if (absolute.empty())
        return EINVAL;
    const auto parts = parsePathForm(absolute);
    if (parts->components.empty())
        return EISDIR;
    std::string dir;
    if (const int err = resolveParts(parts->drive, parts->components, parts->components.size() - 1, dir))
        return err;
    hostPath = joinHost(dir, parts->components.back());
    return 0;
}

bool FileSystem::sameDirectory(const std::string& a, const std::string& b)
{
    std::string hostA, hostB;
    return resolveDirectory(a, hostA) == 0 && resolveDirectory(b, hostB) == 0 && hostA == hostB;
}

std::string FileSystem::toPathForm(const std::string& hostPath) const
{
    const std::string host = normaliseHostPath(hostPath);
    const std::optional<char> letter = drives_.driveOf(host);
    if (!letter)
        return {};
    const std::string& root = drives_.find(*letter)->hostRoot;
    std::string rest = host.substr(root == "/" ? 1 : root.size());
    if (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    for (char& c : rest)
        if (c == '/')
            c = '\\';
    return std::string(1, *letter) + ":\\" + rest;
}

int FileSystem::setCurrentDirectory(const std::string& pathForm)
{
    std::string target = pathForm;
    std::string host;
    const auto parts = parsePathForm(pathForm);
    if (parts && parts->drive && !parts->rooted && parts->components.empty()) {
        // A bare "X:": the drive's remembered directory, or its root when that is gone.
        target = driveDirectory(parts->drive);
        if (resolveDirectory(target, host) != 0)
            target = std::string(1, parts->drive) + ":\\";
    }
    if (const int err = resolveDirectory(target, host))
        return err;
    ++hostCalls().enters;
    if (::chdir(host.c_str()) != 0)
        return errno;
    const std::string current = currentDirectory();
    if (!current.empty())
        driveDirs_[driveIndex(current[0])] = current;
    return 0;
}

std::string FileSystem::currentDirectory() const
{
    const std::string host = hostCurrentDirectory();
    return host.empty() ? std::string() : toPathForm(host);
}

std::string FileSystem::driveDirectory(char letter) const
{
    const int i = driveIndex(letter);
    return i < 0 ? std::string() : driveDirs_[i];
}

std::uint32_t FileSystem::fileAttributes(const std::string& pathForm)
{
    std::string host;
    if (resolveDirectory(pathForm, host) != 0 && resolveFile(pathForm, host) != 0)
        return attr::Invalid;
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0)
        return attr::Invalid;
    const std::string name = host.substr(host.rfind('/') + 1);
    return attributesFor(name, S_ISDIR(st.st_mode), S_ISREG(st.st_mode), st.st_mode);
}

}  // namespace platform
