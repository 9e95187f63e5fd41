/*
 * Edits a fixed row of places by overwriting, never by shifting. The places are the real content
 * and the line edit's text is only their picture: each change goes to the places first, then
 * refresh() redraws the text and puts the cursor back. Keys, pastes and input methods therefore
 * all end in typeCharacter() or a clearing step, and the base class is left to handle only cursor
 * keys.
 */
#include "MaskEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <algorithm>

namespace ui {

MaskEdit::MaskEdit(int places, QWidget* parent) : QLineEdit(parent), places_(static_cast<std::size_t>(places))
{
    setMaxLength(places);
    // The menu and drag and drop would change the shown text without changing the places.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    refresh(0);
}

bool MaskEdit::acceptsCharacter(QChar c)
{
    return (c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-';
}

QString MaskEdit::Text() const
{
    QString out;
    for (QChar c : places_)
        out += c.isNull() ? QChar(' ') : c;
    return out;
}

void MaskEdit::setMaskText(const QString& text)
{
    for (std::size_t i = 0; i < places_.size(); ++i) {
        // Places beyond the end of a short text get a null character, which acceptsCharacter
        // refuses, so they end up unfilled.
        const QChar c = i < static_cast<std::size_t>(text.size()) ? text[static_cast<qsizetype>(i)] : QChar();
        places_[i] = acceptsCharacter(c) ? c : QChar();
    }
    refresh(0);
}

void MaskEdit::refresh(int cursor)
{
    QString shown;
    for (QChar c : places_)
        shown += c.isNull() ? QChar('_') : c;
    QLineEdit::setText(shown);
    // The cursor may stand behind the last place, where typing has no effect.
    setCursorPosition(qBound(0, cursor, static_cast<int>(places_.size())));
}

bool MaskEdit::clearSelectedPlaces()
{
    if (!hasSelectedText())
        return false;
    const int start = selectionStart();
    // With "12" fully selected, start is 0 and end is 2: both places empty and the edit shows
    // "__".
    const int end = qMin(start + static_cast<int>(selectedText().size()), static_cast<int>(places_.size()));
    for (int i = start; i < end; ++i)
        places_[static_cast<std::size_t>(i)] = QChar();
    refresh(start);  // also ends the selection
    return true;
}

void MaskEdit::typeCharacter(QChar c)
{
    // A selection is replaced: its places are cleared and typing starts at its first place.
    clearSelectedPlaces();
    // Read only after the clearing, which moves the cursor to the selection's first place.
    const int pos = cursorPosition();
    if (pos >= static_cast<int>(places_.size()))
        return;
    places_[static_cast<std::size_t>(pos)] = c;
    refresh(pos + 1);
}

void MaskEdit::insertFromMimeData(QClipboard::Mode mode)
{
    const QString text = QApplication::clipboard()->text(mode);
    // Checked before anything is cleared, so a refused paste keeps the selection and its places.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return;
    clearSelectedPlaces();
    // Unaccepted characters are skipped without using up a place: "1.2" fills two places with
    // "12"; what exceeds the last place is dropped.
    for (QChar c : text)
        if (acceptsCharacter(c))
            typeCharacter(c);
}

void MaskEdit::keyPressEvent(QKeyEvent* event)
{
    const int pos = cursorPosition();
    if (event->matches(QKeySequence::Paste)) {
        insertFromMimeData();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // Swallowed, because the base class would alter its text behind the places' back.
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return;
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (clearSelectedPlaces())
            return;
        // Empties the place before the cursor and steps onto it: "12" with the cursor at 2 becomes
        // "1_" with the cursor at 1.
        if (pos > 0) {
            places_[static_cast<std::size_t>(pos - 1)] = QChar();
            refresh(pos - 1);
        }
        return;
    case Qt::Key_Delete:
        if (clearSelectedPlaces())
            return;
        if (pos < static_cast<int>(places_.size())) {
            places_[static_cast<std::size_t>(pos)] = QChar();
            // The cursor stays and nothing moves up, so a second Delete here changes nothing more.
            refresh(pos);
        }
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (text.size() == 1 && text[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (acceptsCharacter(text[0]))
            typeCharacter(text[0]);
        return;  // a character no place takes is refused
    }
    event->ignore();  // Enter, Esc, Tab and the like go to the form
}

void MaskEdit::mousePressEvent(QMouseEvent* event)
{
    // Wherever the click lands, the whole edit is selected: two digits then replace both places.
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    selectAll();
    event->accept();
}

void MaskEdit::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();  // no selection by dragging: the click has selected everything
}

void MaskEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the X11 selection, through the places' rules like any paste.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection())
        insertFromMimeData(QClipboard::Selection);
    event->accept();
}

void MaskEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    selectAll();
    event->accept();
}

void MaskEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text counts; text still being composed is not shown.
    for (QChar c : event->commitString())
        if (acceptsCharacter(c))
            typeCharacter(c);
    event->accept();
}

}  // namespace ui
