/*
 * Decides whether a drawn text sticks out of its pane and shows or hides the tool tip accordingly.
 */
#include "CutOffToolTip.h"

#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace ui {

bool isCutOff(const QRect& shown, int paneWidth)
{
    // right() is inclusive: in a pane 100 wide, 99 still fits.
    return !shown.isNull() && (shown.left() < 0 || shown.right() >= paneWidth);
}

QString plainToolTipText(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Escaping must come first, or it would escape the inserted breaks too.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

void showCutOffToolTip(const QHelpEvent& event, QWidget* pane, const QRect& shown, const QString& text)
{
    if (isCutOff(shown, pane->width()) && !text.isEmpty())
        QToolTip::showText(event.globalPos(), plainToolTipText(text), pane, shown);
    else
        QToolTip::hideText();
}

}  // namespace ui
