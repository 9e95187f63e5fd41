#include "HostPath.h"

#include "FinalPath.h"
#include "Utf16.h"

namespace platform {

namespace {

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "C:\" and the like keep their separator.
bool isDriveRoot(const std::string& path)
{
    return path.size() == 3 && path[1] == ':' && path[2] == '\\';
}

}  // namespace

char hostSeparator()
{
    return '\\';
}

std::string normaliseHostPath(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i] == '/' ? '\\' : path[i];
        // A leading "\\" opens a share name (\\server\share) and stays.
        if (c == '\\' && !out.empty() && out.back() == '\\' && i > 1)
            continue;
        out.push_back(c);
    }
    while (out.size() > 1 && out.back() == '\\' && !isDriveRoot(out))
        out.pop_back();
    return out;
}

bool isHostPrefix(const std::string& root, const std::string& path)
{
    // Windows compares names without regard to the case of a..z.
    if (root.empty() || path.size() < root.size())
        return false;
    for (std::size_t i = 0; i < root.size(); ++i)
        if (lowerAscii(root[i]) != lowerAscii(path[i]))
            return false;
    return root.back() == '\\' || path.size() == root.size() || path[root.size()] == '\\';
}

std::string joinHost(const std::string& directory, const std::string& name)
{
    if (!directory.empty() && directory.back() == '\\')
        return directory + name;
    return directory + "\\" + name;
}

std::string hostPathBelow(const std::string& root, const std::string& path)
{
    std::string rest = path.substr(root.size());
    if (!rest.empty() && rest.front() == '\\')
        rest.erase(0, 1);
    return rest;
}

std::string lastHostName(const std::string& path)
{
    const std::size_t cut = path.rfind('\\');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace platform

namespace platform::win32 {

// A path the system gave back, without its "\\?\" prefix.
std::string plainPath(const std::wstring& path)
{
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
        return "\\\\" + win32::fromWide(path.substr(8));
    if (path.rfind(L"\\\\?\\", 0) == 0)
        return win32::fromWide(path.substr(4));
    return win32::fromWide(path);
}

// The path by which the system now reaches what a handle holds; empty when it cannot tell.
std::string finalPath(HANDLE h)
{
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()), VOLUME_NAME_DOS);
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()), VOLUME_NAME_DOS);
    }
    if (n == 0 || n >= buffer.size())
        return {};
    buffer.resize(n);
    return normaliseHostPath(plainPath(buffer));
}

}  // namespace platform::win32
