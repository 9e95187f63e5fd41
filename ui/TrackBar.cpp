#include "TrackBar.h"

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

}  // namespace ui
