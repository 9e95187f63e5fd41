#pragma once
// The main window: directory tree and file list on the left, logo, exit picture and the five
// command buttons on the right.

#include <QWidget>

#include <exception>

class Tdirtree;

namespace ui {
class BitBtn;
class TDFApp;
class TDFHint;
class DirectoryList;
class DriveBox;
class FileListBox;
class Image;
}  // namespace ui

class THauptForm : public QWidget {
    Q_OBJECT
public:
    explicit THauptForm(QWidget* parent = nullptr);

    ui::BitBtn* ZeitBtn;
    Tdirtree* dir;
    ui::DriveBox* drive;
    ui::DirectoryList* dir2;
    ui::FileListBox* file1;
    ui::BitBtn* BitBtn1;
    ui::BitBtn* BitBtn2;
    ui::Image* Image1;
    ui::BitBtn* BitBtn3;
    ui::BitBtn* BitBtn4;
    ui::TDFHint* DFHint1;
    ui::TDFApp* DFApp1;
    ui::Image* Image2;

    void ZeitBtnClick(QObject* sender);
    void FormCreate(QObject* sender);
    void dirClick(QObject* sender);
    void BitBtn1Click(QObject* sender);
    void BitBtn2Click(QObject* sender);
    void Image1Click(QObject* sender);
    void BitBtn4Click(QObject* sender);
    void BitBtn3Click(QObject* sender);
    void DFApp1Exception(QObject* sender, const std::exception& error);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The main window, created first at start.
extern THauptForm* HauptForm;
