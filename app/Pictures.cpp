#include "Pictures.h"

#include "InstallLayout.h"
#include "PictureTable.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstring>
#include <optional>

// Resources of a static library must be registered by hand, outside any namespace.
static void initPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace app::pictures {

void registerResources()
{
    initPictures();
}

namespace {

qreal screenRatio()
{
    // The finest screen decides: a picture drawn for it is scaled down, never up, on the others.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qApp->devicePixelRatio() : 1.0;
}

// A picture at its designed size as a pixmap from the table decoded at build time: no image
// plugin, no decoding. The resource's PNG stands in for a name the table lacks.
QPixmap decoded(const char* name)
{
    for (int i = 0; i < kDecodedPictureCount; ++i) {
        const DecodedPicture& p = kDecodedPictures[i];
        if (std::strcmp(p.name, name) == 0)
            return QPixmap::fromImage(QImage(p.bits, p.width, p.height, p.bytesPerLine, static_cast<QImage::Format>(p.format)));
    }
    return QPixmap(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)));
}

// A picture for the screen: the designed one from the table, or the finer rendering that a
// screen scaling by 2 or 3 needs.
QPixmap picture(const char* name)
{
    const int scale = renderingFor(screenRatio());
    if (scale == 1)
        return decoded(name);
    QPixmap pixmap(QStringLiteral(":/pictures/%1@%2x.png").arg(QLatin1String(name)).arg(scale));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

}  // namespace

int renderingFor(qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1.0)
        return 1;
    return devicePixelRatio <= 2.0 ? 2 : 3;
}

QPixmap logo()
{
    return picture("logo");
}

QPixmap exitPicture()
{
    return picture("exit");
}

QPixmap glyph(Glyph which)
{
    switch (which) {
    case Glyph::Clock:
        return picture("glyph_zeit");
    case Glyph::Wristwatch:
        return picture("glyph_uhr");
    case Glyph::AlarmClock:
        return picture("glyph_wecker");
    case Glyph::Info:
        return picture("glyph_info");
    case Glyph::Help:
        return picture("glyph_hilfe");
    }
    return {};
}

QIcon builtInProgramIcon()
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

QIcon programIcon()
{
    // The installed pictures by their paths in the hicolor theme of each icon directory: a theme
    // search would parse every theme's index to find one file, and that cost the start a fifth.
    // Only the sizes a window icon needs: every size up to 512 px no longer fits into the
    // window's X11 icon property on a screen that scales by 2, and the window has no icon then.
    static QStringList searched;
    static std::optional<QIcon> found;
    const QStringList paths = QIcon::themeSearchPaths();
    if (!found || paths != searched) {
        QIcon icon;
        for (const QString& directory : paths) {
            for (int size : {16, 24, 32, 48, 64}) {
                const QString file = QStringLiteral("%1/hicolor/%2x%2/apps/stempelix.png").arg(directory).arg(size);
                if (QFileInfo::exists(file))
                    icon.addFile(file, QSize(size, size));
            }
            if (!icon.isNull())
                break;
        }
        if (!found)
            qAddPostRoutine([] { found.reset(); });  // its pixmaps go with the application
        searched = paths;
        found = icon.isNull() ? builtInProgramIcon() : icon;
    }
    return *found;
}

void addInstalledIconPath(const QString& programDirectory)
{
    const QString icons = QDir::cleanPath(programDirectory + QStringLiteral("/" STEMPELIX_DATADIR_FROM_BINDIR "/icons"));
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(icons) && QDir(icons).exists())
        QIcon::setThemeSearchPaths(paths << icons);
}

}  // namespace app::pictures
