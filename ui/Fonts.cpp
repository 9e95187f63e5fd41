/*
 * Supplies the design font with its fallbacks and narrows a widget's text step by step until it
 * fits.
 */
#include "Fonts.h"

#include <QStringList>
#include <QWidget>

namespace ui {

void registerFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                                QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
}

void condenseToFit(QWidget& widget, int width, const std::function<int()>& needed)
{
    constexpr int kNarrowest = 70;  // narrower would no longer read well
    QFont font = widget.font();
    // Back to full width first, so a shorter caption can widen again.
    if (font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched) {
        font.setStretch(QFont::Unstretched);
        widget.setFont(font);
    }
    // Tries 95, 90 and so on to 70, measuring anew after each setFont; text still too wide stays
    // at 70.
    for (int stretch = 95; needed() > width && stretch >= kNarrowest; stretch -= 5) {
        font.setStretch(stretch);
        widget.setFont(font);
    }
}

QFont designFont(int pixelHeight)
{
    registerFontSubstitutes();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelHeight);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace ui
