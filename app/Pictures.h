#pragma once
// The program's pictures, from its resources, drawn for the screen's device pixel ratio.

#include <QIcon>
#include <QPixmap>

namespace app::pictures {

enum class Glyph { Clock, Wristwatch, AlarmClock, Info, Help };

// Registers the pictures' resources, which a static library cannot do by itself; call once the
// application object exists and before the first picture is drawn.
void registerResources();

// Each picture keeps its designed size in layout pixels; on a screen that scales by more than 1
// its pixels come from a finer rendering of the same drawing (@2x or @3x), never from upscaling.
QPixmap logo();
QPixmap exitPicture();
QPixmap glyph(Glyph which);

// The rendering that fits a device pixel ratio: 1, 2 or 3, the smallest at least as fine as the
// ratio, else the finest.
int renderingFor(qreal devicePixelRatio);

// The program's icon: "stempelix" from the desktop's icon theme when it is installed there (16 to
// 64 px), else the built-in one.
QIcon programIcon();
QIcon builtInProgramIcon();

// Adds the icon directory of an installation in any prefix (share/icons, found from the program's
// directory as bin/../share/icons) to the places where the icon theme is looked for.
void addInstalledIconPath(const QString& programDirectory);

}  // namespace app::pictures
