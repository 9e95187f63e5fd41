#include "Pictures.h"

#include <QString>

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
    QIcon icon(QStringLiteral(":/pictures/stempelix.png"));
    icon.addFile(QStringLiteral(":/pictures/stempelix_16.png"));
    return icon;
}

}  // namespace pictures
