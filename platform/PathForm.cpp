#include "PathForm.h"

namespace platform {

std::optional<PathFormParts> parsePathForm(const std::string& path)
{
    PathFormParts parts;
    std::size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':') {
        const char c = path[0];
        if (c >= 'a' && c <= 'z')
            parts.drive = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            parts.drive = c;
        else
            return std::nullopt;
        pos = 2;
    }
    // The separator is not skipped: the loop meets it with `current` empty and adds no component,
    // as for doubled separators.
    if (pos < path.size() && path[pos] == '\\')
        parts.rooted = true;
    std::string current;
    // Runs one step past the end, where a '\' is supplied to close the last component: "c:\a\b"
    // gives drive C, rooted, and the components a and b.
    for (; pos <= path.size(); ++pos) {
        const char c = pos < path.size() ? path[pos] : '\\';
        if (c == '\\') {
            if (!current.empty())
                parts.components.push_back(std::move(current));
            // A moved-from string has no specified content, so it is emptied before the next
            // component.
            current.clear();
            continue;
        }
        if (c == '/' || c == '\0')
            return std::nullopt;
        current.push_back(c);
    }
    return parts;
}

std::vector<std::string> resolveDots(const std::vector<std::string>& components)
{
    std::vector<std::string> out;
    out.reserve(components.size());
    for (const std::string& c : components) {
        if (c == ".")
            continue;
        if (c == "..") {
            // A ".." with nothing left to remove is dropped, so the result never climbs above the
            // root: {"a", "..", "..", "b"} becomes {"b"}.
            if (!out.empty())
                out.pop_back();
            continue;
        }
        out.push_back(c);
    }
    return out;
}

std::string composePathForm(char drive, const std::vector<std::string>& components)
{
    std::string out;
    out.push_back(drive);
    out += ":\\";
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i)
            out.push_back('\\');
        out += components[i];
    }
    return out;
}

std::string upperAscii(std::string text)
{
    // Only the bytes a to z change, so the bytes of multi-byte UTF-8 characters stay as they are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string joinPathForm(const std::string& directory, const std::string& name)
{
    if (!directory.empty() && directory.back() == '\\')
        return directory + name;
    return directory + "\\" + name;
}

std::string withTrailingSeparator(std::string path)
{
    // An empty path stays empty and does not turn into a root.
    if (!path.empty() && path.back() != '\\')
        path.push_back('\\');
    return path;
}

NodeSpelling nodeSpellingOf(const PathForm& spelled)
{
    return NodeSpelling(withTrailingSeparator(spelled.bytes()));
}

std::string withoutTrailingSeparator(const std::string& path)
{
    // Three characters are the length of a drive root, so "C:\" keeps its separator while "C:\a\"
    // becomes "C:\a".
    if (path.size() > 3 && path.back() == '\\')
        return path.substr(0, path.size() - 1);
    return path;
}

}  // namespace platform
