#include "Pictures.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace pictures {

QPixmap logo()
{
    return QPixmap(QStringLiteral(":/pictures/logo.png"));
}

QPixmap exitPicture()
{
    return QPixmap(QStringLiteral(":/pictures/exit.png"));
}

QPixmap glyph(Glyph which)
{
    switch (which) {
    case Glyph::Clock:
        return QPixmap(QStringLiteral(":/pictures/glyph_zeit.png"));
    case Glyph::Wristwatch:
        return QPixmap(QStringLiteral(":/pictures/glyph_uhr.png"));
    case Glyph::AlarmClock:
        return QPixmap(QStringLiteral(":/pictures/glyph_wecker.png"));
    case Glyph::Info:
        return QPixmap(QStringLiteral(":/pictures/glyph_info.png"));
    case Glyph::Help:
        return QPixmap(QStringLiteral(":/pictures/glyph_hilfe.png"));
    }
    return {};
}

QIcon programIcon()
{
    // Built once for all the windows that show it, from the pixmaps themselves: a file name
    // would make the icon look for an icon engine plugin first.
    static std::optional<QIcon> icon;
    if (!icon) {
        icon.emplace();
        icon->addPixmap(QPixmap(QStringLiteral(":/pictures/stempelix.png")));
        icon->addPixmap(QPixmap(QStringLiteral(":/pictures/stempelix_16.png")));
        qAddPostRoutine([] { icon.reset(); });  // its pixmaps go with the application
    }
    return *icon;
}

}  // namespace pictures
