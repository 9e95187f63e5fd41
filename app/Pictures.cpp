#include "Pictures.h"

#include "InstallLayout.h"

#include <QDir>
#include <QGuiApplication>
#include <QString>

// Resources of a static library must be registered by hand, outside any namespace.
static void initPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace pictures {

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

QPixmap picture(const QString& name)
{
    const int scale = renderingFor(screenRatio());
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    QPixmap pixmap(QStringLiteral(":/pictures/%1%2.png").arg(name, suffix));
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
    return picture(QStringLiteral("logo"));
}

QPixmap exitPicture()
{
    return picture(QStringLiteral("exit"));
}

QPixmap glyph(Glyph which)
{
    switch (which) {
    case Glyph::Clock:
        return picture(QStringLiteral("glyph_zeit"));
    case Glyph::Wristwatch:
        return picture(QStringLiteral("glyph_uhr"));
    case Glyph::AlarmClock:
        return picture(QStringLiteral("glyph_wecker"));
    case Glyph::Info:
        return picture(QStringLiteral("glyph_info"));
    case Glyph::Help:
        return picture(QStringLiteral("glyph_hilfe"));
    }
    return {};
}

QIcon builtInProgramIcon()
{
    QIcon icon(QStringLiteral(":/pictures/stempelix.png"));
    icon.addFile(QStringLiteral(":/pictures/stempelix_16.png"));
    return icon;
}

QIcon programIcon()
{
    const QString name = QStringLiteral("stempelix");
    if (!QIcon::hasThemeIcon(name))
        return builtInProgramIcon();
    // The theme's pictures at the sizes a window icon needs. The themed icon itself offers every
    // size of the theme up to 512 px, which on a screen that scales by 2 no longer fits into the
    // window's X11 icon property, and the window is left without an icon.
    const QIcon themed = QIcon::fromTheme(name);
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(themed.pixmap(QSize(size, size), 1.0));
    return icon;
}

void addInstalledIconPath(const QString& programDirectory)
{
    const QString icons = QDir::cleanPath(programDirectory + QStringLiteral("/" STEMPELIX_DATADIR_FROM_BINDIR "/icons"));
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(icons) && QDir(icons).exists())
        QIcon::setThemeSearchPaths(paths << icons);
}

}  // namespace pictures
