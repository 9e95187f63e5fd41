#include "DirectoryHandle.h"

#include "Errors.h"
#include "Host.h"
#include "HostCalls.h"

namespace platform {

DirectoryHandle::~DirectoryHandle()
{
    close();
}

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept : handle_(other.handle_)
{
    // Without this reset both destructors would close the same handle.
    other.handle_ = kNoHandle;
}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept
{
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = kNoHandle;
    }
    return *this;
}

int DirectoryHandle::openCurrent()
{
    return open(".", Use::Enter);
}

int DirectoryHandle::open(const std::string& hostPath, Use use)
{
    ++hostCalls().opens;
    // Opened into a local, so a failure leaves the directory held before still open.
    std::intptr_t handle = kNoHandle;
    if (const int err = host::openDirectory(hostPath, use, handle))
        return err;
    close();
    handle_ = handle;
    return 0;
}

int DirectoryHandle::openSubdirectory(const std::string& ownHostPath, const std::string& name, DirectoryHandle& child,
                                      Use use) const
{
    ++hostCalls().opens;
    if (!isOpen())
        return error::BadHandle;
    std::intptr_t handle = kNoHandle;
    if (const int err = host::openSubdirectory(handle_, ownHostPath, name, use, handle))
        return err;
    // Closed only after the open succeeded, so the child may be this very object: its handle has
    // served as the parent by then.
    child.close();
    child.handle_ = handle;
    return 0;
}

int DirectoryHandle::duplicate(DirectoryHandle& copy) const
{
    // The copy must be a different object; this one would be closed here and then report
    // BadHandle.
    copy.close();
    if (!isOpen())
        return error::BadHandle;
    return host::duplicateDirectory(handle_, copy.handle_);
}

int DirectoryHandle::enter() const
{
    ++hostCalls().enters;
    if (!isOpen())
        return error::BadHandle;
    return host::enterDirectory(handle_);
}

std::intptr_t DirectoryHandle::release()
{
    const std::intptr_t handle = handle_;
    handle_ = kNoHandle;
    return handle;
}

void DirectoryHandle::adopt(std::intptr_t handle)
{
    // The handle passed in must not be the one already held, which is closed first.
    close();
    handle_ = handle;
}

void DirectoryHandle::close()
{
    if (isOpen())
        host::closeDirectory(handle_);
    handle_ = kNoHandle;
}

bool DirectoryHandle::isSameDirectory(const DirectoryHandle& other) const
{
    return isOpen() && other.isOpen() && host::sameDirectory(handle_, other.handle_);
}

int DirectoryHandle::identity(DirectoryIdentity& identity) const
{
    if (!isOpen())
        return error::BadHandle;
    return host::directoryIdentity(handle_, identity);
}

bool DirectoryHandle::givesChangeNotices() const
{
    return isOpen() && host::givesChangeNotices(handle_);
}

int DirectoryHandle::listFiles(std::vector<std::string>& names, std::vector<FileIdentity>* identities) const
{
    struct Collect final : ListedFileSink {
        std::vector<std::string>& names;
        std::vector<FileIdentity>* identities;
        Collect(std::vector<std::string>& n, std::vector<FileIdentity>* i) : names(n), identities(i) {}
        void add(std::string_view name, const FileIdentity* identity) override
        {
            names.emplace_back(name);
            // The pointer can be followed because the host is asked for identities exactly when
            // the caller gave a vector for them.
            if (identities)
                identities->push_back(*identity);
        }
    } collect(names, identities);
    ++hostCalls().listings;
    if (!isOpen())
        return error::BadHandle;
    return host::listFiles(handle_, collect, identities != nullptr);
}

int DirectoryHandle::listFiles(ListedFileSink& sink) const
{
    ++hostCalls().listings;
    if (!isOpen())
        return error::BadHandle;
    return host::listFiles(handle_, sink, true);
}

}  // namespace platform
