// How the directory tree draws and shows its nodes: dotted lines joining nodes, expand buttons,
// the selected caption kept in view sideways, and the full caption as a tool tip where it is cut.

#include "Tdirtree.h"

#include "ui/CutOffToolTip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace dirtree {

QRect Tdirtree::ButtonRect(const QRect& step)
{
    constexpr int size = 9;
    return QRect(step.center().x() - size / 2, step.center().y() - size / 2, size, size);
}

void Tdirtree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const TTreeNode* node = FItems->nodeAt(index);
    if (!node || isRightToLeft()) {
        QTreeView::drawBranches(painter, rect, index);
        return;
    }
    const int step = indentation();
    // rect spans one indentation step per level; the last one is the node's own.
    QRect own(rect.right() + 1 - step, rect.top(), step, rect.height());
    const int x = own.center().x();
    const int y = own.center().y();
    const bool firstOfAll = !node->Parent() && node->Index() == 0;

    painter->save();
    // Grey halfway between the text and the background, one dot in two.
    const QColor text = palette().color(QPalette::Text);
    const QColor base = palette().color(QPalette::Base);
    const QColor grey((text.red() + base.red()) / 2, (text.green() + base.green()) / 2, (text.blue() + base.blue()) / 2);
    QPen dotted(grey, 1);
    dotted.setDashPattern({1, 1});
    painter->setPen(dotted);
    // From the line above to this node, on to its next sibling, and across to its icon.
    painter->drawLine(x, firstOfAll ? y : own.top(), x, node->getNextSibling() ? own.bottom() : y);
    painter->drawLine(x, y, own.right(), y);
    // The lines of ancestors that have siblings still to come pass through this row.
    QRect ancestor = own;
    for (const TTreeNode* p = node->Parent(); p; p = p->Parent()) {
        ancestor.translate(-step, 0);
        if (p->getNextSibling())
            painter->drawLine(ancestor.center().x(), ancestor.top(), ancestor.center().x(), ancestor.bottom());
    }
    if (node->HasChildren()) {
        const QRect button = ButtonRect(own);
        painter->setPen(grey);
        painter->setBrush(palette().color(QPalette::Base));
        painter->drawRect(button.adjusted(0, 0, -1, -1));
        painter->setPen(palette().color(QPalette::Text));
        const int cx = button.center().x();
        const int cy = button.center().y();
        painter->drawLine(cx - 2, cy, cx + 2, cy);
        if (!IsExpanded(node))
            painter->drawLine(cx, cy - 2, cx, cy + 2);
    }
    painter->restore();
}

QRect Tdirtree::CaptionRect(const QModelIndex& index) const
{
    QRect cell = visualRect(index);
    if (cell.isNull())
        return cell;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    cell.setWidth(itemDelegate()->sizeHint(option, index).width());
    return cell;
}

void Tdirtree::KeepCaptionInView(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QRect caption = CaptionRect(index);
    if (caption.isNull())
        return;
    QScrollBar* bar = horizontalScrollBar();
    const int width = viewport()->width();
    // As much of the caption as fits, its start first; but the column of the node's parent stays
    // in view, so the node is seen where it hangs in the tree. Positions from the content's left.
    const int left = caption.left() + bar->value();
    const int right = caption.right() + bar->value();
    const int parentColumn = std::max(0, left - indentation());
    const int least = std::min(std::max(0, right - width + 1), parentColumn);
    if (bar->value() < least)
        bar->setValue(least);
    else if (bar->value() > parentColumn)
        bar->setValue(parentColumn);
}

void Tdirtree::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The base moves the one wide column sideways as it likes (centred, or to its left edge):
    // the tree keeps its own sideways place, and the caption comes into view by the rule above,
    // now and again once the column has taken its new width. A click shows what was clicked: it
    // does not move the tree sideways under the pointer.
    const int sideways = horizontalScrollBar()->value();
    QTreeView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(sideways);
    if (FPointerDriven)
        return;
    KeepCaptionInView(index);
    FCaptionToShow = index;
}

void Tdirtree::updateGeometries()
{
    QTreeView::updateGeometries();
    if (FCaptionToShow.isValid()) {
        KeepCaptionInView(FCaptionToShow);
        FCaptionToShow = QPersistentModelIndex();
    }
}

bool Tdirtree::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        ui::showCutOffToolTip(*help, viewport(), index.isValid() ? CaptionRect(index) : QRect(),
                              index.data(Qt::DisplayRole).toString());
        return true;
    }
    return QTreeView::viewportEvent(event);
}

}  // namespace dirtree
