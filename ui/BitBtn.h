#pragma once
// A push button with a glyph beside its caption. A glyph of two equal halves carries the
// normal look on the left and the disabled look on the right.

#include <QPixmap>
#include <QPushButton>

namespace ui {

class BitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit BitBtn(QWidget* parent = nullptr);
    BitBtn(const QString& caption, QWidget* parent);

    // numGlyphs 1: the whole picture; 2: left half normal, right half disabled.
    void setGlyph(const QPixmap& glyph, int numGlyphs = 1);
};

}  // namespace ui
