// The directory tree's mouse and keyboard input. What the tree highlights is what its owner's
// lists show: only a left click selects by mouse, and every other move of the selection says so.

#include "Tdirtree.h"

#include "ui/EventGuard.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace dirtree {

TTreeNode* Tdirtree::ExpandButtonAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    TTreeNode* node = FItems->nodeAt(index);
    if (!node || !node->HasChildren() || isRightToLeft())
        return nullptr;
    // The button sits in the indentation step just before the node's own cell, where
    // drawBranches draws it; the whole step takes the click.
    const QRect item = visualRect(index);
    const QRect step(item.left() - indentation(), item.top(), indentation(), item.height());
    return step.contains(pos) ? node : nullptr;
}

bool Tdirtree::PressSelectsNothing(QMouseEvent* event)
{
    // Right and middle buttons select nothing: the owner's lists follow left clicks only.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return true;
    }
    const QPoint pos = event->position().toPoint();
    // A press on an expand button opens or closes the node and leaves the selection alone; so
    // does the second press of a double click there.
    if (TTreeNode* button = ExpandButtonAt(pos)) {
        Toggle(button);
        return true;
    }
    // A press on empty space keeps the selection and its highlight.
    if (!indexAt(pos).isValid()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return true;
    }
    return false;
}

namespace {

// Marks the time a left mouse event is handled: what it selects is told by the click.
class PointerDriven {
public:
    explicit PointerDriven(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~PointerDriven() { flag_ = was_; }
    PointerDriven(const PointerDriven&) = delete;
    PointerDriven& operator=(const PointerDriven&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

void Tdirtree::mousePressEvent(QMouseEvent* event)
{
    ui::guarded(this, [&] {
        FinishLinkCheck(FItems->nodeAt(indexAt(event->position().toPoint())));
        PointerDriven pointer(FPointerDriven);
        if (!PressSelectsNothing(event))
            QTreeView::mousePressEvent(event);
    });
}

void Tdirtree::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging with another button than the left one selects nothing either.
    if (!(event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    ui::guarded(this, [&] {
        PointerDriven pointer(FPointerDriven);
        QTreeView::mouseMoveEvent(event);
    });
}

void Tdirtree::mouseReleaseEvent(QMouseEvent* event)
{
    ui::guarded(this, [&] {
        if (event->button() != Qt::LeftButton) {
            event->accept();
            return;
        }
        {
            PointerDriven pointer(FPointerDriven);
            QTreeView::mouseReleaseEvent(event);
        }
        emit treeClicked(Selected());
    });
}

void Tdirtree::mouseDoubleClickEvent(QMouseEvent* event)
{
    ui::guarded(this, [&] {
        FinishLinkCheck(FItems->nodeAt(indexAt(event->position().toPoint())));
        PointerDriven pointer(FPointerDriven);
        if (PressSelectsNothing(event))
            return;
        const QPoint pos = event->position().toPoint();
        QTreeView::mouseDoubleClickEvent(event);
        if (state() != QAbstractItemView::NoState)
            return;
        TTreeNode* node = FItems->nodeAt(indexAt(pos));
        if (node && node->HasChildren())
            Toggle(node);
    });
}

void Tdirtree::keyPressEvent(QKeyEvent* event)
{
    ui::guarded(this, [&] {
        TTreeNode* node = FItems->nodeAt(currentIndex());
        FinishLinkCheck(node);
        if (state() != QAbstractItemView::EditingState) {
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
                event->accept();
                if (node)
                    emit returnPressed();
                return;
            }
            if (node) {
                const bool expanded = IsExpanded(node);
                switch (event->key()) {
                case Qt::Key_Right:
                    if (!expanded && node->HasChildren()) {
                        Expand(node);
                        return;
                    }
                    break;
                case Qt::Key_Plus:
                    if (!expanded && node->HasChildren())
                        Expand(node);
                    return;
                case Qt::Key_Left:
                    if (expanded) {
                        Collapse(node);
                        return;
                    }
                    break;
                case Qt::Key_Minus:
                    if (expanded)
                        Collapse(node);
                    return;
                default:
                    break;
                }
            }
        }
        // A move to another node is told by the selection's own watch.
        QTreeView::keyPressEvent(event);
    });
}

}  // namespace dirtree
