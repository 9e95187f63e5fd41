#pragma once
// The program's pictures, from its resources.

#include <QIcon>
#include <QPixmap>

namespace pictures {

enum class Glyph { Clock, Wristwatch, AlarmClock, Info, Help };

QPixmap logo();
QPixmap exitPicture();
QPixmap glyph(Glyph which);
QIcon programIcon();

}  // namespace pictures
