#include "FileSystem.h"

#include "DirectoryHandle.h"
#include "Errors.h"
#include "Host.h"
#include "HostCalls.h"
#include "HostPath.h"
#include "PathForm.h"

namespace platform {

namespace {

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
            d->hostRoot = normaliseHostPath(host::realPath(d->hostRoot));
    drives_ = std::move(table);
    listings_.clear();
    directories_.clear();
    for (int i = 0; i < 26; ++i)
        driveDirs_[i] = PathForm(std::string(1, static_cast<char>('A' + i)) + ":\\");
    const PathForm current = currentDirectory();
    if (!current.empty())
        driveDirs_[driveIndex(current.bytes()[0])] = current;
}

DriveType FileSystem::driveType(const PathForm& rootPath) const
{
    const auto parts = parsePathForm(rootPath.bytes());
    if (!parts || !parts->drive || !parts->components.empty())
        return DriveType::NoRootDir;
    const Drive* d = drives_.find(parts->drive);
    return d ? d->type : DriveType::NoRootDir;
}

PathForm FileSystem::absolutePath(const PathForm& pathForm) const
{
    return PathForm(absoluteBytes(pathForm.bytes()));
}

std::string FileSystem::absoluteBytes(const std::string& pathForm) const
{
    const auto parts = parsePathForm(pathForm);
    if (!parts)
        return {};
    std::vector<std::string> components;
    char drive = parts->drive;
    if (!parts->rooted) {
        // Relative: to the current directory, or to the named drive's remembered directory.
        const PathForm base = drive ? driveDirectory(drive) : currentDirectory();
        const auto baseParts = parsePathForm(base.bytes());
        if (!baseParts || !baseParts->drive)
            return {};
        drive = baseParts->drive;
        components = baseParts->components;
    } else if (!drive) {
        const PathForm current = currentDirectory();
        if (current.empty())
            return {};
        drive = current.bytes()[0];
    }
    components.insert(components.end(), parts->components.begin(), parts->components.end());
    return composePathForm(drive, resolveDots(components));
}

int FileSystem::scanSubdirectories(const std::string& hostDir)
{
    host::DirectoryReader reader;
    if (const int err = reader.open(hostDir))
        return err;
    Listing listing;
    std::string name;
    std::uint32_t attributes = 0;
    while (reader.next(name, attributes) == 0) {
        if (name == "." || name == "..")
            continue;
        // Names that differ only in the case of a..z share a key. Keeping the smaller one makes
        // the result independent of the order in which the host lists them: Data and DATA both
        // resolve to DATA.
        auto [it, inserted] = listing.emplace(upperAscii(name), name);
        if (!inserted && name < it->second)
            it->second = name;
    }
    // Stored only after the reader has opened, so a directory that cannot be opened keeps the
    // listing it had.
    listings_[hostDir] = std::move(listing);
    return 0;
}

// Applies the twin rule of scanSubdirectories to names the caller already has, without reading the
// disk, so resolveName can use either kind of listing alike.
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

void FileSystem::rememberSubdirectories(const PathForm& directory, const HostPath& hostDirectory,
                                        const std::vector<std::string>& subdirectories)
{
    const std::string& pathForm = directory.bytes();
    const std::string& hostDir = hostDirectory.bytes();
    rememberListing(hostDir, subdirectories);
    const std::string absolute = isPlainAbsolute(pathForm) ? withoutTrailingSeparator(pathForm) : absoluteBytes(pathForm);
    // The path rule picks, for a name in upper case, the twin that sorts first by bytes; the scan
    // gave exactly those. For a name in mixed case it would pick the exact one, so such a
    // directory's children are not remembered under upper-case path forms.
    if (absolute.empty() || hasLowerAscii(absolute.data() + 3, absolute.data() + absolute.size()))
        return;
    std::string key = withTrailingSeparator(upperAscii(absolute));
    const std::size_t stem = key.size();
    const char separator = hostSeparator();
    const std::string hostStem = !hostDir.empty() && hostDir.back() == separator ? hostDir : hostDir + separator;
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

bool FileSystem::rememberedDirectory(const PathForm& directory, HostPath& hostPath) const
{
    if (directories_.empty())
        return false;
    const std::string& pathForm = directory.bytes();
    const std::string absolute = isPlainAbsolute(pathForm) ? withoutTrailingSeparator(pathForm) : absoluteBytes(pathForm);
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
    const char separator = hostSeparator();
    const std::string& root = drive->hostRoot;
    const std::size_t rootLength = !root.empty() && root.back() == separator ? root.size() - 1 : root.size();
    while (a > 3) {
        if (h <= rootLength)
            return false;
        const std::size_t aStart = absolute.rfind('\\', a - 1) + 1;
        const std::size_t hStart = host.rfind(separator, h - 1) + 1;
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
    hostPath = HostPath(host);
    return true;
}

void FileSystem::forgetDirectory(const PathForm& directory)
{
    const std::string& pathForm = directory.bytes();
    const std::string absolute = isPlainAbsolute(pathForm) ? withoutTrailingSeparator(pathForm) : absoluteBytes(pathForm);
    directories_.erase(upperAscii(absolute));
}

int FileSystem::resolveName(const std::string& hostDir, const std::string& name, std::string& hostPath)
{
    // The exact spelling comes before the listing, which knows just one name per group of twins:
    // with Data and DATA on the disk, Data would otherwise end up in DATA.
    if (host::hasSubdirectoryNamed(hostDir, name)) {
        hostPath = joinHost(hostDir, name);
        return 0;
    }
    const std::string key = upperAscii(name);
    // The first pass trusts a stored listing if there is one; the second always scans again. A
    // directory created or renamed since the listing was made is thus still found, and NotFound is
    // given only after a fresh scan.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto listing = listings_.find(hostDir);
        if (listing == listings_.end() || attempt == 1) {
            if (const int err = scanSubdirectories(hostDir))
                return err;
            listing = listings_.find(hostDir);
        }
        const auto hit = listing->second.find(key);
        if (hit != listing->second.end()) {
            if (host::hasSubdirectoryNamed(hostDir, hit->second)) {
                hostPath = joinHost(hostDir, hit->second);
                return 0;
            }
            listing->second.erase(hit);  // no longer a directory: forget it
        }
    }
    return error::NotFound;
}

// The count lets callers stop early: resolveFile leaves out the last name, and
// resolveDirectoryExactly passes 0 to get just the checked drive root. hostPath is written only on
// success.
int FileSystem::resolveParts(char drive, const std::vector<std::string>& components, std::size_t count,
                             std::string& hostPath)
{
    const Drive* d = drives_.find(drive);
    if (!d)
        return error::NoDevice;
    if (!d->hasMedium)
        return error::NoMedium;
    std::string host = d->hostRoot;
    // A root that is not a directory at the moment, such as a mount point that has vanished, is
    // reported in the same way as a drive without a medium.
    if (!host::isDirectory(host))
        return error::NoMedium;
    for (std::size_t i = 0; i < count; ++i) {
        std::string next;
        if (const int err = resolveName(host, components[i], next))
            return err;
        host = std::move(next);
    }
    hostPath = std::move(host);
    return 0;
}

// The counters live outside FileSystem, so const methods such as lookupParts can raise them. They
// are shared by the whole process and are not reset when a drive table is installed.
HostCalls& hostCalls()
{
    static HostCalls calls;
    return calls;
}

int FileSystem::lookUpDirectory(const PathForm& pathForm, HostPath& hostPath)
{
    if (rememberedDirectory(pathForm, hostPath)) {
        ++hostCalls().lookups;
        return 0;
    }
    return resolveDirectory(pathForm, hostPath);
}

int FileSystem::openDirectory(const PathForm& pathForm, DirectoryHandle& handle, HostPath& hostPath,
                              NameMatch match, DirectoryHandle::Use how)
{
    HostPath host;
    int err = 0;
    if (match == NameMatch::Exactly) {
        err = resolveDirectoryExactly(pathForm, host);
    } else if (rememberedDirectory(pathForm, host)) {
        ++hostCalls().lookups;
        err = handle.open(host.bytes(), how);
        if (err == 0) {
            hostPath = std::move(host);
            return 0;
        }
        if (err != error::NotFound && err != error::NotDirectory)
            return err;
        forgetDirectory(pathForm);  // gone since it was listed: resolve the path form afresh
        err = resolveDirectory(pathForm, host);
    } else {
        err = resolveDirectory(pathForm, host);
    }
    if (err == 0)
        err = handle.open(host.bytes(), how);
    if (err == 0)
        hostPath = std::move(host);
    return err;
}

int FileSystem::enterDirectory(const DirectoryHandle& handle, const PathForm& pathForm)
{
    if (const int err = handle.enter())
        return err;
    const int slot = pathForm.empty() ? -1 : driveIndex(pathForm.bytes()[0]);
    if (slot >= 0)
        driveDirs_[slot] = pathForm;
    return 0;
}

int FileSystem::enterHeldDirectory(const DirectoryHandle& handle, PathForm& pathForm)
{
    if (const int err = handle.enter())
        return err;
    pathForm = currentDirectory();
    if (!pathForm.empty())
        driveDirs_[driveIndex(pathForm.bytes()[0])] = pathForm;
    return 0;
}

std::optional<PathFormParts> FileSystem::lookupParts(const PathForm& pathForm) const
{
    // Every resolution starts here, so this is where lookups are counted.
    ++hostCalls().lookups;
    const std::string absolute = absoluteBytes(pathForm.bytes());
    if (absolute.empty())
        return std::nullopt;
    return parsePathForm(absolute);
}

int FileSystem::resolveDirectory(const PathForm& pathForm, HostPath& hostPath)
{
    const auto parts = lookupParts(pathForm);
    if (!parts)
        return error::InvalidArgument;
    std::string host;
    if (const int err = resolveParts(parts->drive, parts->components, parts->components.size(), host))
        return err;
    hostPath = HostPath(std::move(host));
    return 0;
}

int FileSystem::resolveDirectoryExactly(const PathForm& pathForm, HostPath& hostPath)
{
    const auto parts = lookupParts(pathForm);
    if (!parts)
        return error::InvalidArgument;
    std::string host;
    if (const int err = resolveParts(parts->drive, {}, 0, host))
        return err;
    for (const std::string& name : parts->components) {
        // By the name's own spelling: the host's lookup may ignore its case (Windows).
        if (!host::hasSubdirectoryNamed(host, name))
            return error::NotFound;
        host = joinHost(host, name);
    }
    hostPath = HostPath(std::move(host));
    return 0;
}

int FileSystem::resolveFile(const PathForm& pathForm, HostPath& hostPath)
{
    const auto parts = lookupParts(pathForm);
    if (!parts)
        return error::InvalidArgument;
    if (parts->components.empty())
        return error::IsDirectory;
    std::string dir;
    if (const int err = resolveParts(parts->drive, parts->components, parts->components.size() - 1, dir))
        return err;
    hostPath = HostPath(joinHost(dir, parts->components.back()));
    return 0;
}

PathForm FileSystem::toPathForm(const HostPath& hostPath) const
{
    const std::string host = normaliseHostPath(hostPath.bytes());
    const std::optional<char> letter = drives_.driveOf(host);
    if (!letter)
        return {};
    std::string rest = hostPathBelow(drives_.find(*letter)->hostRoot, host);
    const char separator = hostSeparator();
    // A name holding a backslash cannot be written in the path form: it would read as two names.
    if (separator != '\\' && rest.find('\\') != std::string::npos)
        return {};
    for (char& c : rest)
        if (c == separator)
            c = '\\';
    return PathForm(std::string(1, *letter) + ":\\" + rest);
}

int FileSystem::setCurrentDirectory(const PathForm& pathForm)
{
    PathForm target = pathForm;
    HostPath host;
    const auto parts = parsePathForm(pathForm.bytes());
    if (parts && parts->drive && !parts->rooted && parts->components.empty()) {
        // A bare "X:": the drive's remembered directory, or its root when that is gone.
        target = driveDirectory(parts->drive);
        if (resolveDirectory(target, host) != 0)
            target = PathForm(std::string(1, parts->drive) + ":\\");
    }
    if (const int err = resolveDirectory(target, host))
        return err;
    ++hostCalls().enters;
    if (const int err = host::changeDirectory(host.bytes()))
        return err;
    const PathForm current = currentDirectory();
    if (!current.empty())
        driveDirs_[driveIndex(current.bytes()[0])] = current;
    return 0;
}

PathForm FileSystem::currentDirectory() const
{
    std::string host = host::currentDirectory();
    return host.empty() ? PathForm() : toPathForm(HostPath(std::move(host)));
}

PathForm FileSystem::driveDirectory(char letter) const
{
    const int i = driveIndex(letter);
    return i < 0 ? PathForm() : driveDirs_[i];
}

HostPath FileSystem::spelledHostPath(const NodeSpelling& spelling) const
{
    const auto parts = parsePathForm(spelling.bytes());
    const Drive* drive = parts && parts->drive ? drives_.find(parts->drive) : nullptr;
    if (!drive || !parts->rooted)
        return {};
    std::string host = drive->hostRoot;
    for (const std::string& name : parts->components) {
        if (name == "." || name == "..")
            return {};
        host = joinHost(host, name);
    }
    return HostPath(std::move(host));
}

std::uint32_t FileSystem::fileAttributes(const PathForm& pathForm)
{
    HostPath host;
    if (resolveDirectory(pathForm, host) != 0 && resolveFile(pathForm, host) != 0)
        return attr::Invalid;
    return host::attributes(host.bytes());
}

}  // namespace platform
