#include "BitBtn.h"

#include "EventGuard.h"

#include <QIcon>
#include <QStyle>

namespace ui {

BitBtn::BitBtn(QWidget* parent) : QPushButton(parent) {}

BitBtn::BitBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void BitBtn::setGlyph(const QPixmap& glyph, int numGlyphs)
{
    kindGlyphPending_ = false;
    QIcon icon;
    if (glyph.isNull()) {
        setIcon(icon);
        return;
    }
    if (numGlyphs >= 2) {
        const int w = glyph.width() / numGlyphs;
        icon.addPixmap(glyph.copy(0, 0, w, glyph.height()), QIcon::Normal);
        icon.addPixmap(glyph.copy(w, 0, w, glyph.height()), QIcon::Disabled);
        setIconSize(QSize(w, glyph.height()));
    } else {
        icon.addPixmap(glyph, QIcon::Normal);
        setIconSize(glyph.size());
    }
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
}

}  // namespace ui
