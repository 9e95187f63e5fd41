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
};

}  // namespace ui
