#pragma once
// A label whose size follows its caption (AutoSize), as the forms' labels do.

#include <QLabel>

namespace ui {

class Label : public QLabel {
    Q_OBJECT
public:
    Label(const QString& caption, QWidget* parent);
    void setCaption(const QString& caption);
    // Places the label at its designed bounds, then lets its width follow the caption.
    void setBounds(const QRect& bounds);
    QString Caption() const { return text(); }
    // Keeps the caption within `width` pixels, drawn condensed where the font at hand is wider
    // than the one the form was laid out for; 0 lets it grow freely (the default).
    void setFitWidth(int width);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fit();

    int fitWidth_ = 0;
    bool fitting_ = false;
};

}  // namespace ui
