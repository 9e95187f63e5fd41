#pragma once
// The images of a tree view, addressed by index; here bound to the shell's shared icon list,
// which it does not own.

#include "shell/ShellIconList.h"

#include <QIcon>
#include <QPointer>

namespace dirtree {

class TImageList {
public:
    // Shares the images of the shell's list; releasing this list leaves those alone.
    void shareWith(const shell::ShellIconList* list)
    {
        shared_ = list;
        ShareImages = true;
    }
    int Count() const { return shared_ ? shared_->count() : 0; }
    QIcon icon(int index) const { return shared_ ? shared_->icon(index) : QIcon(); }

    bool ShareImages = false;

private:
    QPointer<const shell::ShellIconList> shared_;  // gone with the application object
};

}  // namespace dirtree
