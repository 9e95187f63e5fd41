/*
 * Converts names between UTF-8 and UTF-16 by hand, because a lone surrogate has to survive the
 * trip both ways. toWide decodes strictly and gives up at the first malformed byte, while fromWide
 * accepts any sequence of units. longPath builds on toWide and adds the prefix that stops Win32
 * from rewriting a path.
 */
#include "Utf16.h"

namespace platform::win32 {

std::optional<std::wstring> toWide(const std::string& utf8)
{
    std::wstring out;
    // Enough for the whole result: no UTF-8 sequence yields more units than it has bytes, four
    // bytes giving two.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        std::size_t length = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            length = 1;
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // 0xC0 and 0xC1 could only start overlong ASCII and are shut out by the range above,
            // so two-byte forms need no later check.
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
        } else {
            return std::nullopt;
        }
        // Checked before the continuation bytes are read, so a name cut off in mid-sequence is
        // refused without reading past its end.
        if (i + length > n)
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return std::nullopt;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms and values beyond Unicode are refused; surrogates pass (WTF-8).
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return std::nullopt;
        // Beyond 16 bits a pair is needed: 0x1F600 less 0x10000 is 0xF600, which splits into D83D
        // and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(cp));
        }
        i += length;
    }
    return out;
}

std::string fromWide(const wchar_t* text, std::size_t length)
{
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        char32_t cp = static_cast<char16_t>(text[i]);
        // A high surrogate with no low one after it keeps its value and falls to the three-byte
        // branch below: D800 becomes ED A0 80.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length) {
            const char32_t low = static_cast<char16_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::string fromWide(const std::wstring& text)
{
    return fromWide(text.data(), text.size());
}

std::optional<std::wstring> longPath(const std::string& hostPath)
{
    auto wide = toWide(hostPath);
    if (!wide)
        return std::nullopt;
    // Must come before the test for two backslashes, which a path with the prefix would pass as
    // well.
    if (wide->rfind(L"\\\\?\\", 0) == 0)
        return wide;
    if (wide->rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + wide->substr(2);  // \\server\share
    // Behind the prefix Win32 resolves neither ".." nor forward slashes, so the path has to be
    // absolute and already in backslash form.
    return L"\\\\?\\" + *wide;
}

}  // namespace platform::win32
