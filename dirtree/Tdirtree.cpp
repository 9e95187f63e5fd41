#include "Tdirtree.h"

#include <QMouseEvent>

Tdirtree::Tdirtree(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    setExpandsOnDoubleClick(false);
}

std::string Tdirtree::GetDirectory() const
{
    return "?";
}

void Tdirtree::SetDirectory(const std::string&) {}

void Tdirtree::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit treeClicked();
}
