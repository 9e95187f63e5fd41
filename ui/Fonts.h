#pragma once
// The forms' design font, "MS Sans Serif" at a pixel height of 11, with substitutes of similar width.

#include <QFont>
#include <functional>

class QWidget;

namespace ui {

void registerFontSubstitutes();
QFont designFont(int pixelHeight = 11);

// Draws a widget's text condensed (its font's stretch, down to 70 %) until needed(), the width
// its content asks for, fits into `width`; at full width again once it fits there. For captions
// laid out for the designed-for font and shown in a wider fallback.
void condenseToFit(QWidget& widget, int width, const std::function<int()>& needed);

}  // namespace ui
