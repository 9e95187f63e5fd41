#pragma once
// Names between the path form (UTF-8 bytes) and the Win32 calls (UTF-16). A name that is no valid
// UTF-16 (a lone surrogate) is carried as the three bytes of its code unit (WTF-8), so that every
// name a listing gives names that file again.

#include <optional>
#include <string>

namespace platform::win32 {

// nullopt for bytes that are neither UTF-8 nor such a carried surrogate.
std::optional<std::wstring> toWide(const std::string& utf8);
std::string fromWide(const wchar_t* text, std::size_t length);
std::string fromWide(const std::wstring& text);

// A host path as the Win32 calls take it without reinterpreting it: "\\?\C:\dir\nul" names a
// file "nul", not the NUL device. nullopt as for toWide.
std::optional<std::wstring> longPath(const std::string& hostPath);

}  // namespace platform::win32
