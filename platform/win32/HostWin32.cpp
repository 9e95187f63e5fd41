#include "Host.h"

#include "Errors.h"
#include "FileSystem.h"
#include "HostPath.h"
#include "Utf16.h"
#include "Win32Errors.h"

#include <windows.h>

namespace platform::host {

namespace {

// The attribute bits the program knows; the others (reparse point, compressed, ...) are left out.
constexpr DWORD kKnownAttributes = attr::ReadOnly | attr::Hidden | attr::System | attr::Directory | attr::Archive;

std::uint32_t knownAttributes(DWORD attributes)
{
    const std::uint32_t known = attributes & kKnownAttributes;
    return known ? known : attr::Normal;
}

// A path the system gave back, without its "\\?\" prefix.
std::string plainPath(const std::wstring& path)
{
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
        return "\\\\" + win32::fromWide(path.substr(8));
    if (path.rfind(L"\\\\?\\", 0) == 0)
        return win32::fromWide(path.substr(4));
    return win32::fromWide(path);
}

}  // namespace

bool isDirectory(const std::string& path)
{
    const auto wide = win32::longPath(path);
    if (!wide)
        return false;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool hasSubdirectoryNamed(const std::string& directory, const std::string& name)
{
    const auto wide = win32::longPath(joinHost(directory, name));
    const auto exact = win32::toWide(name);
    if (!wide || !exact || name.find_first_of("*?") != std::string::npos)
        return false;
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileExW(wide->c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && *exact == data.cFileName;
}

std::string currentDirectory()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return normaliseHostPath(plainPath(buffer));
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
    const HANDLE h = CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return path;
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()), VOLUME_NAME_DOS);
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()), VOLUME_NAME_DOS);
    }
    CloseHandle(h);
    if (n == 0 || n >= buffer.size())
        return path;
    buffer.resize(n);
    return normaliseHostPath(plainPath(buffer));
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

struct DirectoryReader::State {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    bool pending = false;  // data holds an entry not yet given
    ~State()
    {
        if (find != INVALID_HANDLE_VALUE)
            FindClose(find);
    }
};

DirectoryReader::DirectoryReader(Entries entries) : entries_(entries) {}
DirectoryReader::~DirectoryReader() = default;

void DirectoryReader::close()
{
    state_.reset();
}

int DirectoryReader::open(const std::string& path)
{
    state_.reset();
    const auto pattern = win32::longPath(joinHost(path, "*"));
    if (!pattern)
        return error::InvalidArgument;
    auto state = std::make_unique<State>();
    state->find = FindFirstFileExW(pattern->c_str(), FindExInfoBasic, &state->data,
                                   entries_ == Entries::Directories ? FindExSearchLimitToDirectories
                                                                    : FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (state->find == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A drive root lists no "." and "..": an empty one finds nothing at all.
        if (code != ERROR_FILE_NOT_FOUND || !isDirectory(path))
            return win32::errorFromWin32(code);
    } else {
        state->pending = true;
    }
    state_ = std::move(state);
    return 0;
}

int DirectoryReader::next(std::string& name, std::uint32_t& attributes)
{
    if (!state_)
        return error::NoMoreFiles;
    for (;;) {
        if (!state_->pending) {
            if (state_->find == INVALID_HANDLE_VALUE)
                return error::NoMoreFiles;
            if (!FindNextFileW(state_->find, &state_->data))
                return win32::lastError();
        }
        state_->pending = false;
        const DWORD a = state_->data.dwFileAttributes;
        if (entries_ == Entries::Directories && !(a & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        name = win32::fromWide(state_->data.cFileName, wcsnlen(state_->data.cFileName, MAX_PATH));
        attributes = knownAttributes(a);
        return 0;
    }
}

}  // namespace platform::host
