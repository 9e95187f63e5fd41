#include "BitBtn.h"

#include <QIcon>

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
