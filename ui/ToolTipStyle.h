#pragma once
// Tool tips in the palette's tool-tip colours over any style. The Windows desktop styles draw the
// tip's panel and take its text colour from the desktop theme, whatever the palette says.

#include <QProxyStyle>

namespace ui {

class ToolTipStyle : public QProxyStyle {
public:
    // Over the style of that name (the platform's own when empty).
    explicit ToolTipStyle(const QString& baseStyleName = QString());

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// The tip's palette: the tool-tip colours of QToolTip's palette, the active ones in every
// colour group, so a tip over an inactive window does not turn grey.
QPalette toolTipPalette();

// Puts the application's style under ToolTipStyle where the platform's style draws tips from
// the desktop theme (Windows); elsewhere the style already takes the palette's colours.
void useToolTipColours();

}  // namespace ui
