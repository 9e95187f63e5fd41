/*
 * Shows a picture, optionally sizing itself to it, and turns a left press and release inside its
 * bounds into one click signal.
 */
#include "Image.h"

#include <QMouseEvent>

namespace ui {

Image::Image(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Image::setPicture(const QPixmap& picture)
{
    setPixmap(picture);
    // A null picture leaves the size as it was.
    if (autoSize_ && !picture.isNull())
        resize(picture.deviceIndependentSize().toSize());
}

void Image::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on && !pixmap().isNull())
        resize(pixmap().deviceIndependentSize().toSize());
}

void Image::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void Image::mouseReleaseEvent(QMouseEvent* event)
{
    // Judged before pressed_ is cleared; a release outside the bounds cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

}  // namespace ui
