#pragma once
// One line of text that tells what the window is about to do or has just done. Too long for its
// width, it is drawn condensed, and where that is not enough it ends in "…" and its tool tip
// shows the whole text; a screen reader always reads the
// whole text. The line answers tool tips itself, so the balloon hints leave it alone.

#include <QLabel>

namespace ui {

class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent);
    void setFullText(const QString& text);
    QString fullText() const { return fullText_; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showElided();
    QString fullText_;
    bool fitting_ = false;
};

}  // namespace ui
