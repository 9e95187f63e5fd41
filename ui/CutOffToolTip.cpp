#include "CutOffToolTip.h"

#include <QToolTip>
#include <QWidget>

namespace ui {

bool isCutOff(const QRect& shown, int paneWidth)
{
    return !shown.isNull() && (shown.left() < 0 || shown.right() >= paneWidth);
}

void showCutOffToolTip(const QHelpEvent& event, QWidget* pane, const QRect& shown, const QString& text)
{
    if (isCutOff(shown, pane->width()) && !text.isEmpty())
        QToolTip::showText(event.globalPos(), text, pane, shown);
    else
        QToolTip::hideText();
}

}  // namespace ui
