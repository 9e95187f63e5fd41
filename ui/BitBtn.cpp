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
