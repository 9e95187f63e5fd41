#include "FocusFrame.h"

#include <QPainter>

namespace ui {

void FocusFrameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
    if (option.state & QStyle::State_HasFocus) {
        const int columns = index.model() ? index.model()->columnCount(index.parent()) : 1;
        drawFocusFrame(painter, option, index.column() == 0, index.column() >= columns - 1);
    }
}

void drawFocusFrame(QPainter* painter, const QStyleOptionViewItem& option, bool firstColumn, bool lastColumn)
{
    const bool selected = option.state & QStyle::State_Selected;
    const QColor colour = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect r = option.rect.adjusted(0, 0, -1, -1);
    painter->save();
    QPen pen(colour, 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (firstColumn)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    if (lastColumn)
        painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

}  // namespace ui
