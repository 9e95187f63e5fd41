#include "Label.h"

#include <algorithm>

namespace ui {

Label::Label(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
}

void Label::setBounds(const QRect& bounds)
{
    setGeometry(bounds);
    resize(std::max(bounds.width(), sizeHint().width()), bounds.height());
}

void Label::setCaption(const QString& caption)
{
    setText(caption);
    resize(sizeHint().width(), height());
}

}  // namespace ui
