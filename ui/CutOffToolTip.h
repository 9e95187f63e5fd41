#pragma once
// Tool tips that show a text in full where its pane cuts it off.

#include <QHelpEvent>
#include <QRect>
#include <QString>

class QWidget;

namespace ui {

// Answers a tool-tip event over `pane`: shows `text` when `shown` (where the text is drawn, in the
// pane's coordinates) reaches beyond the pane's left or right edge, else hides any tip.
void showCutOffToolTip(const QHelpEvent& event, QWidget* pane, const QRect& shown, const QString& text);
// Whether a text drawn at `shown` is cut off by a pane of that width.
bool isCutOff(const QRect& shown, int paneWidth);
// A tool tip's text that shows as it is, line by line: a name such as "a<b>c" is never read as
// rich text.
QString plainToolTipText(const QString& text);

}  // namespace ui
