#pragma once
// One line of text that tells what the window is about to do or has just done. Too long for its
// width, it ends in "…"; the tool tip and what a screen reader reads are always the whole text.

#include <QLabel>

namespace ui {

class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent);
    void setFullText(const QString& text);
    QString fullText() const { return fullText_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showElided();
    QString fullText_;
};

}  // namespace ui
