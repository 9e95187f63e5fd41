#pragma once
// The small dialog that asks by how much to shift the selected files: a sign, then days, hours,
// minutes and seconds, in this Tab order; Enter presses OK. For a time sequence the same without
// the sign: the step from one file to the next, 1 minute at first.

#include "platform/FileTimeShift.h"
#include "ui/ModalForm.h"

#include <optional>

class QComboBox;
class QSpinBox;

namespace ui {
class BitBtn;
class Label;
}  // namespace ui

namespace zeit {

class TimeSpanDialog : public ui::ModalForm {
    Q_OBJECT
public:
    enum class Purpose { Shift, Sequence };
    explicit TimeSpanDialog(QWidget* parent = nullptr) : TimeSpanDialog(Purpose::Shift, parent) {}
    TimeSpanDialog(Purpose purpose, QWidget* parent);

    QComboBox* Sign;  // "+ (später)" or "− (früher)"; hidden for a sequence
    QSpinBox* Days;
    QSpinBox* Hours;
    QSpinBox* Minutes;
    QSpinBox* Seconds;
    ui::BitBtn* OkButton;
    ui::BitBtn* CancelButton;

    // The span the controls hold, and the controls set to one (fields beyond a control's range
    // are held at its bound).
    platform::TimeSpan span() const;
    void setSpan(const platform::TimeSpan& span);

    // Shows the dialog, the first control focused, with the span of the last showing: the span
    // once OK is pressed, nullopt when cancelled.
    std::optional<platform::TimeSpan> ask();

    static constexpr int kMaximumDays = 99'999;

private:
    Purpose purpose_;
};

}  // namespace zeit
