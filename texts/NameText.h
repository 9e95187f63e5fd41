#pragma once
// A name as text. The platform layer gives every name as UTF-8 bytes, on Linux as on Windows;
// this is the one place where such bytes become text, to show or to sort. (QFile::decodeName
// would read them in the ANSI code page on Windows.)

#include <QString>
#include <string>
#include <string_view>

namespace texts {

inline QString nameText(std::string_view name)
{
    // Most names are plain ASCII, which reads the same in every encoding and needs no decoder.
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Text as name bytes: the inverse, for names that come from Qt (a watcher's path, the program's
// own file).
inline std::string nameBytes(const QString& text)
{
    return text.toUtf8().toStdString();
}

}  // namespace texts
