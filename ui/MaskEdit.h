#pragma once
// A masked edit of a fixed number of places, each taking a digit, a blank, "+" or "-" or
// staying unfilled (the mask "##;1;_" for two places). Unfilled places show as "_"; Text()
// gives them as blanks.

#include <QClipboard>
#include <QLineEdit>
#include <QString>
#include <vector>

namespace ui {

class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(int places = 2, QWidget* parent = nullptr);

    // The places as they stand, every unfilled place as a blank.
    QString Text() const;
    // Puts the characters into the places from the left; a character a place cannot take
    // leaves it unfilled.
    void setMaskText(const QString& text);
    static bool acceptsCharacter(QChar c);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Pastes the clipboard's places-worth of characters over the selection; a text without a
    // digit changes nothing.
    void insertFromMimeData(QClipboard::Mode mode = QClipboard::Clipboard);

private:
    void typeCharacter(QChar c);
    // Leaves every selected place unfilled and the cursor on the first; false without a selection.
    bool clearSelectedPlaces();
    void refresh(int cursor);

    std::vector<QChar> places_;  // QChar() for unfilled
};

}  // namespace ui
