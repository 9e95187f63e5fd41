#include "Label.h"

namespace ui {

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
}

void Label::setCaption(const QString& caption)
{
    setText(caption);
    resize(sizeHint().width(), height());
}

}  // namespace ui
