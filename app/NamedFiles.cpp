#include "NamedFiles.h"

#include "platform/CommandLineName.h"
#include "texts/NameText.h"

namespace app {

QString quotedName(const std::string& bytes)
{
    return QStringLiteral("„") + texts::nameText(bytes) + QStringLiteral("“");
}

QString quotedNames(const std::vector<std::string>& names)
{
    if (names.size() == 1)
        return quotedName(names[0]);
    if (names.size() == 2)
        return quotedName(names[0]) + QStringLiteral(" und ") + quotedName(names[1]);
    return quotedName(names[0]) + QStringLiteral(" und %1 weitere").arg(names.size() - 1);
}

NamedFiles resolveNamedFiles(const std::vector<std::string>& names)
{
    NamedFiles result;
    if (names.empty())
        return result;
    std::vector<std::string> missing, directories;
    std::vector<platform::CommandLineName> found;
    for (const std::string& n : names) {
        platform::CommandLineName name = platform::lookUpCommandLineName(n);
        if (name.kind == platform::CommandLineName::Kind::Missing)
            missing.push_back(n);
        else if (name.kind == platform::CommandLineName::Kind::Directory)
            directories.push_back(n);
        found.push_back(std::move(name));
    }
    if (!missing.empty()) {
        result.problem = QStringLiteral("Nicht gefunden: ") + quotedNames(missing);
        return result;
    }
    if (!directories.empty() && names.size() > 1) {
        result.problem = QStringLiteral("Stempelix startet in einem Ordner oder mit Dateien aus einem Ordner, "
                                        "nicht mit %1 und weiteren Namen.")
                             .arg(quotedNames(directories));
        return result;
    }
    if (!directories.empty()) {
        result.directory = found.front().directory;
        return result;
    }
    for (std::size_t i = 1; i < found.size(); ++i)
        if (found[i].directory != found.front().directory) {
            result.problem = QStringLiteral("Die Dateien liegen in verschiedenen Ordnern: %1")
                                 .arg(quotedNames({found.front().directory.bytes(), found[i].directory.bytes()}));
            return result;
        }
    result.directory = found.front().directory;
    for (platform::CommandLineName& f : found)
        result.files.push_back(std::move(f.name));
    return result;
}

}  // namespace app
