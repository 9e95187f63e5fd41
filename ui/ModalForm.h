#pragma once
// A form shown modally. Its buttons set the modal result first, run their handler inside the
// guard, and then end the showing, also when the handler failed. Esc presses the Cancel
// button if the form has one and does nothing otherwise; the close box gives Cancel.

#include "BitBtn.h"

#include <QDialog>
#include <functional>

namespace ui {

class ModalForm : public QDialog {
    Q_OBJECT
public:
    explicit ModalForm(QWidget* parent = nullptr);

    // Shows the form modally and returns its modal result.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void setModalResult(int result) { modalResult_ = result; }
    // Closes the form; shown modally, that only sets the modal result to Cancel.
    void Close() { close(); }

    // Connects a button's click to its handler by the rule above.
    void addButton(BitBtn* button, std::function<void()> handler);

    void done(int result) override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int modalResult_ = mrNone;
    BitBtn* cancelButton_ = nullptr;
};

}  // namespace ui
