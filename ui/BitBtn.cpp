#include "BitBtn.h"

#include "EventGuard.h"
#include "Fonts.h"

#include <QIcon>
#include <QEvent>
#include <QKeyEvent>
#include <QStyle>

namespace ui {

BitBtn::BitBtn(QWidget* parent) : QPushButton(parent) {}

BitBtn::BitBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void BitBtn::setGlyph(const QPixmap& glyph, int numGlyphs)
{
    kindGlyphPending_ = false;
    if (glyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    // The halves are cut in device pixels; the icon size is in layout pixels, so a glyph drawn
    // for a finer screen keeps its designed size.
    const qreal ratio = glyph.devicePixelRatio();
    const auto part = [&](int index) {
        const int w = glyph.width() / numGlyphs;
        QPixmap piece = glyph.copy(index * w, 0, w, glyph.height());
        piece.setDevicePixelRatio(ratio);
        return piece;
    };
    QIcon icon;
    if (numGlyphs >= 2) {
        icon.addPixmap(part(0), QIcon::Normal);
        icon.addPixmap(part(1), QIcon::Disabled);
    } else {
        icon.addPixmap(glyph, QIcon::Normal);
        numGlyphs = 1;
    }
    setIconSize(QSize(glyph.width() / numGlyphs, glyph.height()) / ratio);
    setIcon(icon);
}

void BitBtn::setKind(BitBtnKind kind)
{
    kind_ = kind;
    modalResult_ = kind == BitBtnKind::bkOK ? mrOk : kind == BitBtnKind::bkCancel ? mrCancel : mrNone;
    if (kind == BitBtnKind::bkOK)
        setDefault(true);
    // The style's pictures are read and decoded in several sizes: not before they are seen.
    kindGlyphPending_ = kind != BitBtnKind::bkCustom;
}

void BitBtn::showEvent(QShowEvent* event)
{
    if (kindGlyphPending_) {
        kindGlyphPending_ = false;
        guarded(this, [this] {
            setIcon(style()->standardIcon(kind_ == BitBtnKind::bkOK ? QStyle::SP_DialogOkButton
                                                                     : QStyle::SP_DialogCancelButton));
        });
    }
    QPushButton::showEvent(event);
    fitCaption();
}

void BitBtn::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    fitCaption();
}

void BitBtn::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitCaption();
}

void BitBtn::fitCaption()
{
    if (fitting_)
        return;
    fitting_ = true;
    condenseToFit(*this, width(), [this] { return sizeHint().width(); });
    fitting_ = false;
}

void BitBtn::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // One press, one click: a held key's repeats press nothing (Space's are dropped by the base).
    if (enter && event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace ui
