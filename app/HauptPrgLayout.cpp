// The main window's columns: the tree and the file list side by side on the left, the pictures,
// buttons and status line to their right. Their widths are the designed ones until the user drags
// a border or shows the list's times; the window's own resizing keeps them.

#include "HauptPrg.h"

#include "dirtree/Tdirtree.h"
#include "lists/FileListBox.h"
#include "ui/BitBtn.h"
#include "ui/ColumnBorder.h"
#include "ui/EventGuard.h"
#include "ui/Image.h"
#include "ui/StatusLine.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

// The designed right edge of the file list, where the controls on the right begin, and the
// designed client width beyond it.
constexpr int kDesignedListRight = 330;
constexpr int kDesignedClientWidth = 634;
// The status line's designed left edge and right margin.
constexpr int kStatusLeft = 332;
constexpr int kStatusRightMargin = 2;
// Narrower than this a column is no use.
constexpr int kLeastTreeWidth = 40;
constexpr int kLeastListWidth = 60;

}  // namespace

void THauptForm::SetUpColumns()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Image1, Image2, ZeitBtn, BitBtn1, BitBtn2, BitBtn3, BitBtn4, Status})
        rightHand_.emplace_back(w, w->pos());
    TreeBorder = new ui::ColumnBorder(this);
    ListBorder = new ui::ColumnBorder(this);
    for (ui::ColumnBorder* border : {TreeBorder, ListBorder})
        ui::connectGuarded(border, &ui::ColumnBorder::dragStarted, this, [this] {
            dragTreeWidth_ = dir->width();
            dragListWidth_ = file1->width();
        });
    // The tree's border moves the list with it; the list's border widens or narrows the list.
    connect(TreeBorder, &ui::ColumnBorder::dragged, this, [this](int distance) {
        ui::guarded(this, [&] { SetColumnWidths(dragTreeWidth_ + distance, dragListWidth_); });
    });
    connect(ListBorder, &ui::ColumnBorder::dragged, this, [this](int distance) {
        ui::guarded(this, [&] { SetColumnWidths(dragTreeWidth_, dragListWidth_ + distance); });
    });
    LayOutColumns();
}

void THauptForm::LayOutColumns()
{
    const int h = height();
    dir->setGeometry(0, 0, dir->width(), h);
    file1->setGeometry(dir->width(), 0, file1->width(), h);
    const int shift = dir->width() + file1->width() - kDesignedListRight;
    for (const auto& [widget, designed] : rightHand_)
        widget->move(designed.x() + shift, designed.y());
    Status->resize(std::max(width() - kStatusLeft - shift - kStatusRightMargin, 0), Status->height());
    if (TreeBorder) {
        TreeBorder->place(dir->width(), 0, h);
        ListBorder->place(dir->width() + file1->width(), 0, h);
    }
}

void THauptForm::SetColumnWidths(int treeWidth, int listWidth)
{
    // The controls on the right stay on the screen: the columns take no more than it leaves.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const bool sized = isMaximized() || isFullScreen();
    const int leftEdge = isVisible() ? mapToGlobal(QPoint(0, 0)).x() : x();
    const int room = sized || !screen ? width() : screen->availableGeometry().right() + 1 - leftEdge;
    const int most = std::max(room - (kDesignedClientWidth - kDesignedListRight), kLeastTreeWidth + kLeastListWidth);
    treeWidth = std::clamp(treeWidth, kLeastTreeWidth, most - kLeastListWidth);
    listWidth = std::clamp(listWidth, kLeastListWidth, most - treeWidth);
    dir->resize(treeWidth, dir->height());
    file1->resize(listWidth, file1->height());
    // The window grows to the right where the controls would leave it.
    const int wanted = treeWidth + listWidth + kDesignedClientWidth - kDesignedListRight;
    if (!sized && wanted > width())
        resize(std::min(wanted, std::max(room, width())), height());
    LayOutColumns();
}

void THauptForm::ShowTimes(bool on)
{
    if (ShowTimesItem->isChecked() != on) {
        ShowTimesItem->setChecked(on);  // comes back here through the item's toggle
        return;
    }
    if (file1->showsTimes() == on)
        return;
    const int before = file1->width();
    const int windowBefore = width();
    file1->setShowTimes(on);
    const int listWidth = file1->width();
    file1->resize(before, file1->height());  // the window's rule decides the width
    SetColumnWidths(dir->width(), listWidth);
    if (on) {
        grownForTimes_ = width() - windowBefore;
    } else {
        // Off again: the window gives back what it grew by for the column.
        if (grownForTimes_ > 0 && !isMaximized() && !isFullScreen())
            resize(std::max(width() - grownForTimes_, 0), height());
        grownForTimes_ = 0;
        LayOutColumns();
    }
}
