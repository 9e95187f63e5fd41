/*
 * Steps a bounded position by one through two arrow buttons or the arrow keys. Both ways go
 * through the buttons' clicked signal into step(), which alone emits clicked(); the setters clamp
 * the position silently.
 */
#include "UpDown.h"

#include <QKeyEvent>
#include <QToolButton>

namespace ui {

UpDown::UpDown(QWidget* parent) : QWidget(parent), prev_(new QToolButton(this)), next_(new QToolButton(this))
{
    prev_->setArrowType(Qt::LeftArrow);
    next_->setArrowType(Qt::RightArrow);
    for (QToolButton* b : {prev_, next_}) {
        b->setAutoRepeat(true);
        // The focus stays on the control itself, so that its keyPressEvent() gets the arrow keys.
        b->setFocusPolicy(Qt::NoFocus);
    }
    setFocusPolicy(Qt::TabFocus);
    connect(prev_, &QToolButton::clicked, this, [this] { step(UDBtnType::btPrev); });
    connect(next_, &QToolButton::clicked, this, [this] { step(UDBtnType::btNext); });
}

void UpDown::setRange(int min, int max)
{
    // min must not exceed max, as qBound requires.
    min_ = min;
    max_ = max;
    position_ = qBound(min_, position_, max_);
}

void UpDown::setPosition(int position)
{
    position_ = qBound(min_, position, max_);
}

void UpDown::step(UDBtnType button)
{
    // With a range of 0 to 100, a step up from 100 gives 101, which wraps to 0, or without
    // wrapping falls back to 100 and ends below without a signal.
    int next = position_ + (button == UDBtnType::btNext ? 1 : -1);
    if (next > max_)
        next = wrap_ ? min_ : max_;
    if (next < min_)
        next = wrap_ ? max_ : min_;
    if (next == position_)
        return;
    position_ = next;
    emit clicked(button);
}

void UpDown::resizeEvent(QResizeEvent*)
{
    // The right button takes the odd pixel: a width of 33 splits into 16 and 17.
    const int half = width() / 2;
    prev_->setGeometry(0, 0, half, height());
    next_->setGeometry(half, 0, width() - half, height());
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down)
        prev_->click();
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up)
        next_->click();
    else
        QWidget::keyPressEvent(event);
}

}  // namespace ui
