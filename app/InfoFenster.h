#pragma once
// The Info box: the logo, the version and a line about the program's authorship.

#include "ui/ModalForm.h"

namespace ui {
class BitBtn;
class Image;
class Label;
}  // namespace ui

class TAboutBox : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    ui::BitBtn* OKButton;
    ui::Label* Copyright;
    ui::Label* Version;
    ui::Image* ProgramIcon;

protected:
    void showEvent(QShowEvent* event) override;
};

// The one Info box, created hidden at start.
extern TAboutBox* AboutBox;
