#include "BitBtn.h"

#include <QIcon>
#include <QStyle>

namespace ui {

BitBtn::BitBtn(QWidget* parent) : QPushButton(parent) {}

BitBtn::BitBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void BitBtn::setGlyph(const QPixmap& glyph, int numGlyphs)
{
    if (glyph.isNull())
        return;
    QIcon icon;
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

}  // namespace ui

namespace ui {

void BitBtn::setKind(BitBtnKind kind)
{
    kind_ = kind;
    if (kind == BitBtnKind::bkOK) {
        modalResult_ = mrOk;
        setDefault(true);
        setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    } else if (kind == BitBtnKind::bkCancel) {
        modalResult_ = mrCancel;
        setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    } else {
        modalResult_ = mrNone;
    }
}

}  // namespace ui
