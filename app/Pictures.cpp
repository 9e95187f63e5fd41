#include "Pictures.h"

#include "PictureTable.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <cstring>
#include <optional>

namespace pictures {

namespace {

// A picture of the table as a pixmap: no image plugin, no decoding. The resource's PNG stands in
// for a name the table lacks.
QPixmap decoded(const char* name)
{
    for (int i = 0; i < kDecodedPictureCount; ++i) {
        const DecodedPicture& p = kDecodedPictures[i];
        if (std::strcmp(p.name, name) == 0)
            return QPixmap::fromImage(QImage(p.bits, p.width, p.height, p.bytesPerLine, static_cast<QImage::Format>(p.format)));
    }
    return QPixmap(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)));
}

}  // namespace

QPixmap logo()
{
    return decoded("logo");
}

QPixmap exitPicture()
{
    return decoded("exit");
}

QPixmap glyph(Glyph which)
{
    switch (which) {
    case Glyph::Clock:
        return decoded("glyph_zeit");
    case Glyph::Wristwatch:
        return decoded("glyph_uhr");
    case Glyph::AlarmClock:
        return decoded("glyph_wecker");
    case Glyph::Info:
        return decoded("glyph_info");
    case Glyph::Help:
        return decoded("glyph_hilfe");
    }
    return {};
}

QIcon programIcon()
{
    // Built once for all the windows that show it.
    static std::optional<QIcon> icon;
    if (!icon) {
        icon.emplace();
        icon->addPixmap(decoded("stempelix"));
        icon->addPixmap(decoded("stempelix_16"));
        qAddPostRoutine([] { icon.reset(); });  // its pixmaps go with the application
    }
    return *icon;
}

}  // namespace pictures
