#pragma once
// The Info box: the logo, the version and a line about the program's authorship.

#include <QDialog>

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

// The one Info box, created hidden at start.
extern TAboutBox* AboutBox;
