#include "ColumnBorder.h"

#include <QMouseEvent>

namespace ui {

ColumnBorder::ColumnBorder(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Spaltengrenze"));
}

void ColumnBorder::place(int x, int top, int height)
{
    setGeometry(x - kGrip / 2, top, kGrip, height);
    raise();
}

void ColumnBorder::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    pressedAt_ = event->globalPosition().x();
    emit dragStarted();
    event->accept();
}

void ColumnBorder::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_)
        return;
    emit dragged(qRound(event->globalPosition().x() - pressedAt_));
    event->accept();
}

void ColumnBorder::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_ || event->button() != Qt::LeftButton)
        return;
    emit dragged(qRound(event->globalPosition().x() - pressedAt_));
    pressed_ = false;
    emit dragFinished();
    event->accept();
}

}  // namespace ui
