#include "ApplicationTitle.h"

#include <QCoreApplication>

#include <algorithm>

namespace ui {

QString applicationTitleFromPath(const QString& programFile)
{
    QString name = programFile;
    const qsizetype cut = std::max({name.lastIndexOf('/'), name.lastIndexOf('\\'), name.lastIndexOf(':')});
    name = name.mid(cut + 1);
    const qsizetype dot = name.indexOf('.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString applicationTitle()
{
    const QString file = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return file.isEmpty() ? QStringLiteral("Stempelix") : applicationTitleFromPath(file);
}

}  // namespace ui
