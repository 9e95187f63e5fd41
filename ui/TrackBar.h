#pragma once
// A track bar. Setting the position from code clamps it into Min..Max and reports nothing;
// every move by the user (drag, click, keys, wheel) emits changed() with the new position.

#include <QSlider>

namespace ui {

class TrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TrackBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    int Position() const { return value(); }
    void setPosition(int position);
    void setRange(int min, int max);

signals:
    void changed();

private:
    bool settingFromCode_ = false;
};

}  // namespace ui
