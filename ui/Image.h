#pragma once
// A picture control; with AutoSize its size follows the picture's size in layout pixels (a
// picture drawn for a finer screen keeps its designed size). Clicks are reported.

#include <QLabel>

namespace ui {

class Image : public QLabel {
    Q_OBJECT
public:
    explicit Image(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    void setAutoSize(bool on);

signals:
    // The left button was pressed and released over the picture.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool autoSize_ = false;
    bool pressed_ = false;
};

}  // namespace ui
