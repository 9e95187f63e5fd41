#pragma once
// A frame round the current row of a list or tree while the view has the keyboard focus, drawn
// by the view's own delegate so that it shows under every style and theme (some styles draw the
// focus of an item only after a Tab).

#include <QStyledItemDelegate>

namespace ui {

class FocusFrameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Draws the frame into one cell of the current row: its left edge only in the first column, its
// right edge only in the last, so that the row reads as one frame.
void drawFocusFrame(QPainter* painter, const QStyleOptionViewItem& option, bool firstColumn, bool lastColumn);

}  // namespace ui
