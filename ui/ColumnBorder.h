#pragma once
// A border between two columns of a window that the mouse can drag: a thin strip that draws
// nothing of its own (the columns' frames show where it is) and shows the splitting cursor. It
// tells how far it was dragged since the press; its owner moves the columns.

#include <QWidget>

namespace ui {

class ColumnBorder : public QWidget {
    Q_OBJECT
public:
    // How wide the strip is that takes the mouse, centred on the border.
    static constexpr int kGrip = 5;

    explicit ColumnBorder(QWidget* parent);
    // Puts the strip on the border at `x` of the parent, from `top` for `height` pixels.
    void place(int x, int top, int height);

signals:
    void dragStarted();
    // Pixels to the right (negative: to the left) since the press.
    void dragged(int distance);
    void dragFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
    qreal pressedAt_ = 0;
};

}  // namespace ui
