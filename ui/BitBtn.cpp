#include "BitBtn.h"

#include "EventGuard.h"
#include "Fonts.h"

#include <QIcon>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace ui {

BitBtn::BitBtn(QWidget* parent) : QPushButton(parent) {}

BitBtn::BitBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

QPixmap outlined(const QPixmap& picture, const QColor& colour)
{
    const qreal ratio = picture.devicePixelRatio();
    const int margin = qMax(1, qRound(ratio));
    QImage shape = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The shape in the outline's colour, keeping the picture's alpha.
    QImage tinted = shape;
    {
        QPainter p(&tinted);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), colour);
    }
    QImage canvas(shape.width() + 2 * margin, shape.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        for (int dx = -margin; dx <= margin; dx += margin)
            for (int dy = -margin; dy <= margin; dy += margin)
                if (dx || dy)
                    p.drawImage(margin + dx, margin + dy, tinted);
        p.drawImage(margin, margin, shape);
    }
    QPixmap result = QPixmap::fromImage(canvas);
    result.setDevicePixelRatio(ratio);
    return result;
}

void BitBtn::setGlyph(const QPixmap& glyph, int numGlyphs)
{
    glyph_ = glyph;
    numGlyphs_ = numGlyphs;
    showGlyph();
}

void BitBtn::showGlyph()
{
    const QPixmap& glyph = glyph_;
    int numGlyphs = numGlyphs_;
    kindGlyphPending_ = false;
    if (glyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    // The halves are cut in device pixels; the icon size is in layout pixels, so a glyph drawn
    // for a finer screen keeps its designed size.
    const qreal ratio = glyph.devicePixelRatio();
    // A dark button: the caption's colour is light, and so is the outline.
    const bool dark = palette().color(QPalette::Button).lightness() < 128;
    const QColor outline = palette().color(QPalette::ButtonText);
    QSize size = QSize(glyph.width() / qMax(numGlyphs, 1), glyph.height()) / ratio;
    if (dark)
        size += QSize(2, 2);
    const auto part = [&](int index) {
        const int w = glyph.width() / numGlyphs;
        QPixmap piece = glyph.copy(index * w, 0, w, glyph.height());
        piece.setDevicePixelRatio(ratio);
        return dark ? outlined(piece, outline) : piece;
    };
    QIcon icon;
    if (numGlyphs >= 2) {
        icon.addPixmap(part(0), QIcon::Normal);
        icon.addPixmap(part(1), QIcon::Disabled);
    } else {
        icon.addPixmap(dark ? outlined(glyph, outline) : glyph, QIcon::Normal);
        numGlyphs = 1;
    }
    setIconSize(size);
    setIcon(icon);
}

void BitBtn::setKind(BitBtnKind kind)
{
    kind_ = kind;
    if (kind != BitBtnKind::bkCustom)
        glyph_ = QPixmap();
    modalResult_ = kind == BitBtnKind::bkOK ? mrOk : kind == BitBtnKind::bkCancel ? mrCancel : mrNone;
    if (kind == BitBtnKind::bkOK)
        setDefault(true);
    // The style's pictures are read and decoded in several sizes: not before they are seen.
    kindGlyphPending_ = kind != BitBtnKind::bkCustom;
}

void BitBtn::showEvent(QShowEvent* event)
{
    if (kindGlyphPending_) {
        // Cleared before the fetch, so a picture that fails to load is not requested again at each
        // show.
        kindGlyphPending_ = false;
        guarded(this, [this] {
            setIcon(style()->standardIcon(kind_ == BitBtnKind::bkOK ? QStyle::SP_DialogOkButton
                                                                     : QStyle::SP_DialogCancelButton));
        });
    }
    QPushButton::showEvent(event);
    // Comes after the icon is set, because the icon counts in the size hint.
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
    // A theme changed from light to dark or back: the outline comes or goes.
    if (event->type() == QEvent::PaletteChange && !glyph_.isNull() && !kindGlyphPending_)
        showGlyph();
}

void BitBtn::fitCaption()
{
    // A font change made while fitting comes back through changeEvent; the flag stops that
    // recursion.
    if (fitting_)
        return;
    fitting_ = true;
    condenseToFit(*this, width(), [this] { return sizeHint().width(); });
    fitting_ = false;
}

namespace {

bool pressesButton(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.key() == Qt::Key_Space ||
           event.key() == Qt::Key_Select;
}

}  // namespace

void BitBtn::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // One press, one click: a held key's repeats press nothing.
    if (heldKey_.isRepeat(*event) && pressesButton(*event)) {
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

void BitBtn::keyReleaseEvent(QKeyEvent* event)
{
    const bool repeat = heldKey_.isRepeat(*event);
    if (repeat && pressesButton(*event)) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

}  // namespace ui
