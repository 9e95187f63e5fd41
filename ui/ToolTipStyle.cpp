#include "ToolTipStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>
#include <QWidget>

namespace ui {

QPalette toolTipPalette()
{
    QPalette tips = QToolTip::palette();
    const QColor base = tips.color(QPalette::Active, QPalette::ToolTipBase);
    const QColor text = tips.color(QPalette::Active, QPalette::ToolTipText);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        tips.setColor(group, QPalette::ToolTipBase, base);
        tips.setColor(group, QPalette::Window, base);
        tips.setColor(group, QPalette::ToolTipText, text);
        tips.setColor(group, QPalette::WindowText, text);
    }
    return tips;
}

ToolTipStyle::ToolTipStyle(const QString& baseStyleName) : QProxyStyle(baseStyleName) {}

void ToolTipStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Qt's tip label; the Windows desktop style gives it the theme's text colour here.
    if (widget->inherits("QTipLabel"))
        widget->setPalette(toolTipPalette());
}

void ToolTipStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (element != PE_PanelTipLabel) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The tip's ground in ToolTipBase, framed by a line in ToolTipText.
    painter->save();
    painter->fillRect(option->rect, option->palette.toolTipBase());
    painter->setPen(option->palette.toolTipText().color());
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void useToolTipColours()
{
#ifdef Q_OS_WIN
    if (!dynamic_cast<ToolTipStyle*>(QApplication::style()))
        QApplication::setStyle(new ToolTipStyle(QApplication::style()->name()));
#endif
}

}  // namespace ui
