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

    // For the owner of changed(): the move just reported is refused. The bar goes back to
    // `position` without reporting, and the rest of the gesture that made the move is dropped:
    // the repeats of a held click on the groove, the drag, the repeats of a held key. The next
    // press of a button or key starts afresh.
    void refuseMove(int position);

signals:
    void changed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void endGesture();

    bool settingFromCode_ = false;
    bool gestureRefused_ = false;
};

}  // namespace ui
