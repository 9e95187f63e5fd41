#include "TrackBar.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

TrackBar::TrackBar(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    if (orientation == Qt::Vertical) {
        // The smallest value at the top, and the keys move the thumb the way their arrows point.
        setInvertedAppearance(true);
        setInvertedControls(true);
    }
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!settingFromCode_)
            emit changed();
    });
}

void TrackBar::setPosition(int position)
{
    settingFromCode_ = true;
    setValue(qBound(minimum(), position, maximum()));
    settingFromCode_ = false;
}

void TrackBar::setRange(int min, int max)
{
    settingFromCode_ = true;
    QSlider::setRange(min, max);
    settingFromCode_ = false;
}

void TrackBar::refuseMove(int position)
{
    // The position first: ending a drag moves the value to the thumb's position.
    setPosition(position);
    gestureRefused_ = true;
    endGesture();
}

void TrackBar::endGesture()
{
    setRepeatAction(SliderNoAction);
    // The slider's own release handling ends a press on the groove or the thumb; the real release
    // may never come here (it goes to the message box that reports the refusal).
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QSlider::mouseReleaseEvent(&release);
}

void TrackBar::mousePressEvent(QMouseEvent* event)
{
    gestureRefused_ = false;
    QSlider::mousePressEvent(event);
    // The base starts repeating a groove click after its first step, and takes the thumb after
    // a jump to the click: neither may outlive a refused step.
    if (gestureRefused_)
        endGesture();
}

void TrackBar::keyPressEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat() && gestureRefused_) {
        event->accept();  // the same held key as the refused step
        return;
    }
    gestureRefused_ = false;
    QSlider::keyPressEvent(event);
}

}  // namespace ui
