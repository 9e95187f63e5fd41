#pragma once
// A push button with a glyph beside its caption. A glyph of two equal halves carries the
// normal look on the left and the disabled look on the right. Enter on a focused button presses
// it, as Space does, once per press: a held key's repeats press nothing. A caption that does
// not fit the button's width in the font at hand (a fallback wider than the designed-for font)
// is drawn condensed until it fits.

#include "HeldKey.h"

#include <QPixmap>
#include <QPushButton>

namespace ui {

// Modal results of the forms' buttons.
enum ModalResults { mrNone = 0, mrOk = 1, mrCancel = 2 };

// What a button is for; OK and Cancel carry their modal result and glyph.
enum class BitBtnKind { bkCustom, bkOK, bkCancel };

class BitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit BitBtn(QWidget* parent = nullptr);
    BitBtn(const QString& caption, QWidget* parent);

    // numGlyphs 1: the whole picture; 2: left half normal, right half disabled. A null picture
    // leaves the button without a glyph. Either replaces the glyph of the button's kind. On a
    // dark button (a dark desktop theme) the glyph gets a thin outline in the caption's colour,
    // so that its dark edges stay visible.
    void setGlyph(const QPixmap& glyph, int numGlyphs = 1);

    // bkOK: modal result 1 and the default button; bkCancel: modal result 2, answers Esc. The
    // kind's glyph (the style's) is fetched when the button is first shown.
    void setKind(BitBtnKind kind);
    BitBtnKind Kind() const { return kind_; }
    int ModalResult() const { return modalResult_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitCaption();
    void showGlyph();

private:
    BitBtnKind kind_ = BitBtnKind::bkCustom;
    bool kindGlyphPending_ = false;
    int modalResult_ = mrNone;
    bool fitting_ = false;
    HeldKey heldKey_;  // tells a held key's repeats
    QPixmap glyph_;  // as given, both halves
    int numGlyphs_ = 1;
};

// `picture` on a larger canvas, one layout pixel on each side, with an outline of `colour` one
// pixel wide around its opaque parts.
QPixmap outlined(const QPixmap& picture, const QColor& colour);

}  // namespace ui
