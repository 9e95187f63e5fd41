/*
 * Holds one icon for each kind of folder and drive, found by its index. The constructor takes each
 * from Windows or from the desktop theme where it can, and otherwise keeps a drawing function in
 * its place. icon() runs that function on first request through ownIcon and render, then stores
 * the result. The vectors icons_, drawings_ and themed_ run in parallel, so an index means the
 * same entry in each. system() hands out one shared list that belongs to the application object.
 */
#include "ShellIconList.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#ifdef _WIN32
#include "win32/ShellWin32.h"
#endif

namespace shell {

namespace {

// Our own drawings, on a 16 x 16 grid, for desktops without an icon theme.
using Drawing = ShellIconList::Drawing;

const QColor kFolderFill(0xf2, 0xc8, 0x5b);
const QColor kFolderBack(0xd9, 0xa7, 0x3a);
const QColor kFolderLine(0x8a, 0x62, 0x12);
const QColor kCaseFill(0xd6, 0xd9, 0xdc);
const QColor kCaseLine(0x55, 0x5a, 0x60);

// The half coordinates put a pen one unit wide exactly on a row of pixels: centred on 1.5 it
// covers 1 to 2. The pen stays set on return, and both folder drawings use it for their front.
void drawFolderBack(QPainter& p)
{
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(14.5, 5.0);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.setPen(QPen(kFolderLine, 1.0));
    p.setBrush(kFolderBack);
    p.drawPath(back);
}

void drawFolder(QPainter& p)
{
    drawFolderBack(p);
    // The front starts at 6.5, below the top edge of the back, so that the tab stays visible above
    // it.
    p.setBrush(kFolderFill);
    p.drawRect(QRectF(1.5, 6.5, 13.0, 7.0));
}

void drawOpenFolder(QPainter& p)
{
    drawFolderBack(p);
    QPainterPath flap;
    // The flap leans to the right at the top, 3.5 to 15.5 against 1.5 to 13 at the bottom, which
    // makes the folder look open.
    flap.moveTo(3.5, 7.5);
    flap.lineTo(15.5, 7.5);
    flap.lineTo(13.0, 13.5);
    flap.lineTo(1.5, 13.5);
    flap.closeSubpath();
    p.setBrush(kFolderFill.lighter(108));
    p.drawPath(flap);
}

// Leaves its pen and brush set, so callers choose their own before they draw on.
void drawDriveCase(QPainter& p, const QRectF& box)
{
    p.setPen(QPen(kCaseLine, 1.0));
    p.setBrush(kCaseFill);
    p.drawRoundedRect(box, 1.5, 1.5);
}

void drawHardDisk(QPainter& p)
{
    drawDriveCase(p, QRectF(1.5, 5.5, 13.0, 6.0));
    p.setPen(QPen(kCaseLine, 1.0));
    p.drawLine(QPointF(3.5, 9.5), QPointF(8.5, 9.5));
    // Without a pen the lamp fills just its 2 x 2 square; an outline would make it larger.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0xb8, 0x4a));
    p.drawRect(QRectF(11.0, 8.0, 2.0, 2.0));
}

void drawRemovable(QPainter& p)
{
    // A memory stick: body and plug.
    p.setPen(QPen(kCaseLine, 1.0));
    p.setBrush(QColor(0x3d, 0x6f, 0xb6));
    p.drawRoundedRect(QRectF(1.5, 5.5, 9.0, 6.0), 1.5, 1.5);
    p.setBrush(kCaseFill);
    p.drawRect(QRectF(10.5, 6.5, 4.0, 4.0));
    p.setPen(QPen(kCaseLine, 1.0));
    p.drawPoint(QPointF(12.5, 8.5));
}

void drawOptical(QPainter& p)
{
    p.setPen(QPen(kCaseLine, 1.0));
    // The centre lies up and to the left of the disc's own at (8, 8), so the light seems to fall
    // from that side.
    QRadialGradient shine(QPointF(6.0, 6.0), 8.0);
    shine.setColorAt(0.0, QColor(0xf4, 0xf6, 0xff));
    shine.setColorAt(1.0, QColor(0xa9, 0xb7, 0xd6));
    p.setBrush(shine);
    p.drawEllipse(QRectF(1.5, 1.5, 13.0, 13.0));
    // The hub, 4 wide from 6 to 10, shares the disc's centre.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(6.0, 6.0, 4.0, 4.0));
}

void drawNetwork(QPainter& p)
{
    drawDriveCase(p, QRectF(1.5, 2.5, 13.0, 6.0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0xb8, 0x4a));
    p.drawRect(QRectF(11.0, 5.0, 2.0, 2.0));
    // The cable to the net.
    p.setPen(QPen(kCaseLine, 1.0));
    p.drawLine(QPointF(8.0, 9.0), QPointF(8.0, 12.5));
    p.drawLine(QPointF(2.5, 12.5), QPointF(13.5, 12.5));
    // Drawn last, so that the box covers the point where the two lines meet.
    p.setBrush(QColor(0x3d, 0x6f, 0xb6));
    p.drawRect(QRectF(6.5, 11.5, 3.0, 3.0));
}

QPixmap render(const Drawing& drawing, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content; without this fill the area around the drawing would show
    // garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 16-unit grid onto the pixmap: size 32 gives a factor of 2.
    p.scale(size / 16.0, size / 16.0);
    drawing(p);
    return pixmap;
}

QIcon ownIcon(const Drawing& drawing)
{
    QIcon icon;
    // Each size is drawn afresh rather than enlarged, so the lines stay sharp at 32 as well.
    for (int size : {16, 32})
        icon.addPixmap(render(drawing, size));
    return icon;
}

// One icon of the list, in the order of ShellIcon.
struct IconSource {
    std::vector<const char*> themeNames;  // tried in order
    Drawing drawing;
};

}  // namespace

ShellIconList* ShellIconList::system()
{
    // The application owns the list and deletes it at its end; the QPointer then turns null
    // instead of dangling. A later application gets a new list, and without one the result is
    // null.
    static QPointer<ShellIconList> list;
    if (!list && QCoreApplication::instance())
        list = new ShellIconList(QCoreApplication::instance());
    return list;
}

ShellIconList::ShellIconList(QObject* parent) : QObject(parent)
{
    // A row's position is the icon's index, and the loop casts the count so far back to ShellIcon,
    // so a new row must stand where its enum value does.
    const IconSource sources[] = {
        {{"folder"}, drawFolder},
        {{"folder-open"}, drawOpenFolder},
        {{"drive-harddisk"}, drawHardDisk},
        {{"drive-removable-media", "media-removable"}, drawRemovable},
        {{"drive-optical", "media-optical"}, drawOptical},
        {{"folder-remote", "network-server"}, drawNetwork},
    };
    // Without a desktop theme Qt searches hicolor, which holds the programs' own icons and none
    // of these; its index alone is thousands of lines, read for nothing at every start.
    const QString theme = QIcon::themeName();
    const bool desktopTheme = !theme.isEmpty() && theme != QLatin1String("hicolor");
    for (const IconSource& source : sources) {
        QIcon icon;
#ifdef _WIN32
        // Windows: the shell's own icons.
        icon = win32::stockIcon(static_cast<ShellIcon>(icons_.size()));
#endif
        // Without a desktop theme the list of names is empty and the loop does not run; an icon
        // already found ends it at once.
        for (const char* name : desktopTheme ? source.themeNames : std::vector<const char*>{}) {
            if (!icon.isNull())
                break;
            icon = QIcon::fromTheme(QString::fromLatin1(name));
            if (!icon.isNull())
                break;
        }
        // Records the source before any drawing is rendered. A Windows stock icon counts as themed
        // too, and an entry with our own drawing stays false even after icon() has filled it.
        themed_.push_back(!icon.isNull());
        icons_.push_back(icon);
        // Our own drawing is rendered when the icon is first asked for.
        drawings_.push_back(icon.isNull() ? source.drawing : Drawing());
    }
}

QIcon ShellIconList::icon(int index) const
{
    if (index < 0 || index >= count())
        return QIcon();
    const auto i = static_cast<std::size_t>(index);
    // A drawing is present only while its icon is still to be rendered. Clearing it afterwards
    // makes later calls return the stored icon, so this const method does change both vectors.
    if (drawings_[i]) {
        icons_[i] = ownIcon(drawings_[i]);
        drawings_[i] = nullptr;
    }
    return icons_[i];
}

bool ShellIconList::fromTheme(int index) const
{
    // The range tests come first and keep an invalid index away from the vector; it simply gives
    // false.
    return index >= 0 && index < count() && themed_[static_cast<std::size_t>(index)];
}

}  // namespace shell
