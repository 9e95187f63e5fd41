#pragma once
// An up-down control with two arrow buttons side by side. Setting the position from code
// reports nothing; an arrow click that changes the position emits clicked(button).

#include <QWidget>

class QToolButton;

namespace ui {

// Which arrow was pressed.
enum class UDBtnType { btNext, btPrev };

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    bool Wrap() const { return wrap_; }
    void setRange(int min, int max);
    void setPosition(int position);
    void setWrap(bool wrap) { wrap_ = wrap; }

    QToolButton* prevButton() const { return prev_; }
    QToolButton* nextButton() const { return next_; }

signals:
    void clicked(ui::UDBtnType button);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void step(UDBtnType button);

    int min_ = 0, max_ = 100, position_ = 0;
    bool wrap_ = false;
    QToolButton* prev_;
    QToolButton* next_;
};

}  // namespace ui
