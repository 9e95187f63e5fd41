#include "Host.h"

#include "DirectoryRecords.h"
#include "Errors.h"
#include "HostPath.h"
#include "FinalPath.h"
#include "Utf16.h"
#include "Win32Errors.h"

#include <windows.h>

namespace platform::host {

namespace {

// The attribute bits the program knows; the others (reparse point, compressed, ...) are left out.
constexpr DWORD kKnownAttributes = attr::ReadOnly | attr::Hidden | attr::System | attr::Directory | attr::Archive;

// A file whose only bit is "compressed" masks to 0 and is reported as attr::Normal.
std::uint32_t knownAttributes(DWORD attributes)
{
    const std::uint32_t known = attributes & kKnownAttributes;
    return known ? known : attr::Normal;
}

}  // namespace

bool isDirectory(const std::string& path)
{
    const auto wide = win32::longPath(path);
    if (!wide)
        return false;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it must be ruled out
    // first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The lookup may ignore case, so the name stored on disk is compared as well: asking for "Docs"
// where the disk holds "docs" gives false.
bool hasSubdirectoryNamed(const std::string& directory, const std::string& name)
{
    const auto wide = win32::longPath(joinHost(directory, name));
    const auto exact = win32::toWide(name);
    // The find call would take "*" or "?" as a pattern and could return some other entry.
    if (!wide || !exact || name.find_first_of("*?") != std::string::npos)
        return false;
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileExW(wide->c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && *exact == data.cFileName;
}

int directoryLinks(const std::string&, std::uint64_t&, std::uint64_t&)
{
    return error::InvalidArgument;  // NTFS keeps no count of subdirectories
}

bool countsSubdirectoryLinks(const std::string&)
{
    return false;
}

std::string currentDirectory()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // On success n excludes the terminator; when the buffer is too small it includes it. A
        // path of 300 characters gives 301 first, then 300 in the resized buffer. The loop covers
        // a directory that changes between the calls.
        const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return normaliseHostPath(win32::plainPath(buffer));
        }
        buffer.resize(n);
    }
}

std::string realPath(const std::string& path)
{
    if (path.size() == 3 && path[1] == ':' && path[2] == '\\')
        return path;  // a drive root is what it is; opening it could wait for a medium
    const auto wide = win32::longPath(path);
    if (!wide)
        return path;
    // No access rights are needed to ask for a path, and backup semantics let directories be
    // opened. Links are followed, so the result names their target.
    const HANDLE h = CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return path;
    const std::string real = win32::finalPath(h);
    CloseHandle(h);
    return real.empty() ? path : real;
}

int changeDirectory(const std::string& path)
{
    // A trailing separator, so that a last name such as "nul" is taken as a directory name.
    auto wide = win32::toWide(path);
    if (!wide)
        return error::InvalidArgument;
    if (wide->empty() || wide->back() != L'\\')
        wide->push_back(L'\\');
    return SetCurrentDirectoryW(wide->c_str()) ? 0 : win32::lastError();
}

std::uint32_t attributes(const std::string& path)
{
    const auto wide = win32::longPath(path);
    if (!wide)
        return attr::Invalid;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? attr::Invalid : knownAttributes(attributes);
}

// Owns the handle, which records only borrows. A copy would close it twice, so copying is ruled
// out.
struct DirectoryReader::State {
    HANDLE directory;
    win32::DirectoryRecords records;
    explicit State(std::intptr_t held) : directory(reinterpret_cast<HANDLE>(held)), records(directory) {}
    ~State() { CloseHandle(directory); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

// Defined here because destroying state_ needs the complete State.
DirectoryReader::DirectoryReader() = default;
DirectoryReader::~DirectoryReader() = default;

void DirectoryReader::close()
{
    state_.reset();
}

int DirectoryReader::open(const std::string& path)
{
    // Dropped before the new open is tried: after a failure the reader is empty and next reports
    // NoMoreFiles.
    state_.reset();
    NativeHandle directory = kNoHandle;
    if (const int err = openDirectory(path, DirectoryUse::Read, directory))
        return err;
    state_ = std::make_unique<State>(directory);
    return 0;
}

// On success the handle belongs to the reader, and the caller must not close it.
int DirectoryReader::open(NativeHandle directory)
{
    state_.reset();
    if (directory == kNoHandle)
        return error::BadHandle;
    state_ = std::make_unique<State>(directory);
    return 0;
}

int DirectoryReader::next(std::string& name, std::uint32_t& attributes)
{
    std::size_t unlimited = static_cast<std::size_t>(-1);
    return next(name, attributes, unlimited);
}

int DirectoryReader::next(std::string& name, std::uint32_t& attributes, std::size_t& budget)
{
    if (!state_)
        return error::NoMoreFiles;
    for (;;) {
        if (budget == 0)
            return error::TryAgain;
        --budget;
        DWORD a = 0;
        if (const int err = state_->records.next(name, a))
            return err;
        if (!(a & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        attributes = knownAttributes(a);
        return 0;
    }
}

}  // namespace platform::host
