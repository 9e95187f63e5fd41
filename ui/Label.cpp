/*
 * Recomputes the label's width whenever caption, fit width or font changes, condensing the font
 * first if a limit is set.
 */
#include "Label.h"

#include "Fonts.h"

#include <QEvent>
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
    // The designed width is a minimum here; a later fit() can go below it.
    resize(std::max(bounds.width(), sizeHint().width()), bounds.height());
}

void Label::setCaption(const QString& caption)
{
    setText(caption);
    fit();
}

void Label::setFitWidth(int width)
{
    fitWidth_ = width;
    fit();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

void Label::fit()
{
    // condenseToFit sets the font, which comes back here through changeEvent; the flag stops that
    // recursion.
    if (fitting_)
        return;
    fitting_ = true;
    if (fitWidth_ > 0)
        condenseToFit(*this, fitWidth_, [this] { return sizeHint().width(); });
    resize(sizeHint().width(), height());
    fitting_ = false;
}

}  // namespace ui
