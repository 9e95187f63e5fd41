#pragma once
// The forms' design font, "MS Sans Serif" at a pixel height of 11, with substitutes of similar width.

#include <QFont>

namespace ui {

void registerFontSubstitutes();
QFont designFont(int pixelHeight = 11);

}  // namespace ui
