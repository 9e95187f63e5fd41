/*
 * Runs a modal dialog whose buttons, close box and Esc key all end in done(), which keeps the
 * stored result equal to the one exec() returns.
 */
#include "ModalForm.h"

#include "EventGuard.h"

#include <QKeyEvent>

namespace ui {

ModalForm::ModalForm(QWidget* parent) : QDialog(parent) {}

int ModalForm::ShowModal()
{
    // A result left from an earlier showing would let any button close the form.
    modalResult_ = mrNone;
    return exec();
}

void ModalForm::addButton(BitBtn* button, std::function<void()> handler)
{
    if (button->Kind() == BitBtnKind::bkCancel)
        cancelButton_ = button;
    connect(button, &QPushButton::clicked, this, [this, button, handler = std::move(handler)] {
        if (button->ModalResult() != mrNone)
            modalResult_ = button->ModalResult();
        if (handler)
            guarded(button, handler);
        // A handler can set mrNone to keep the form open; one that has already closed it is not
        // followed by a second done().
        if (modalResult_ != mrNone && isVisible())
            done(modalResult_);
    });
}

void ModalForm::done(int result)
{
    modalResult_ = result;
    QDialog::done(result);
}

void ModalForm::reject()
{
    done(mrCancel);
}

void ModalForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancelButton_ && cancelButton_->isVisible() && cancelButton_->isEnabled())
            cancelButton_->click();
        // Esc stops here, since QDialog would reject the form even without a Cancel button.
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ui
