// The directory tree control itself: its properties, the selected directory and the selection of
// a path, the per-drive memory, rebuilding the roots, and every expansion and collapse.

#include "Tdirtree.h"

#include "platform/FileSystem.h"
#include "platform/PathForm.h"
#include "shell/Shell.h"
#include "shell/ShellIconList.h"
#include "ui/EventGuard.h"
#include "ui/FocusFrame.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <algorithm>
#include <stdexcept>

namespace dirtree {

// Paints a selected node with its selected (open) icon, the current one framed while the tree
// has the focus, and asks the control before the user edits a caption.
class Tdirtree::NodeDelegate : public ui::FocusFrameDelegate {
public:
    explicit NodeDelegate(Tdirtree* tree) : ui::FocusFrameDelegate(tree), tree_(tree) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!tree_->AllowEditing(tree_->FItems->nodeAt(index)))
            return nullptr;
        return ui::FocusFrameDelegate::createEditor(parent, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        ui::FocusFrameDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected) {
            const QVariant open = index.data(TTreeNodes::SelectedIconRole);
            if (open.isValid())
                option->icon = qvariant_cast<QIcon>(open);
        }
    }

private:
    Tdirtree* tree_;
};


void AttachDirName(TTreeNode* Node, const std::string& Path, bool Loaded)
{
    Node->setData(std::make_unique<tdirname>(Path, Loaded));
}

Tdirtree::Tdirtree(QWidget* parent)
    : QTreeView(parent), FItems(new TTreeNodes(this)), FLinkCheckTimer(new QTimer(this))
{
    FLinkCheckTimer->setSingleShot(true);
    connect(FLinkCheckTimer, &QTimer::timeout, this, [this] { ui::guarded(this, [this] { RunLinkCheckSlice(); }); });
    FFastLoad = false;
    FItems->OnDeletion = [this](TTreeNode* node) { NodeDeleted(this, node); };
    FItems->OnEdited = [this](TTreeNode* node, QString& text) {
        if (!OnEdited)
            return true;
        bool applied = false;
        ui::guarded(this, [&] {
            OnEdited(this, node, text);
            applied = true;
        });
        return applied;
    };
    FReadOnStart = true;
    FGoBelowRecycleBin = true;
    for (int i = 0; i < 26; ++i)
        FDriveDirs[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('A' + i)) + ":\\";
    // The start directory is the current drive's memory, and the shell's icon list the tree's
    // images; a failure skips the rest of this step and is otherwise ignored.
    try {
        const std::string current =
            platform::withTrailingSeparator(platform::upperAscii(platform::FileSystem::instance().currentDirectory().bytes()));
        if (current.empty())
            throw std::runtime_error("no current directory");
        FDriveDirs.at(static_cast<std::size_t>(platform::driveIndex(current[0]))) = current;
        const shell::ShellIconList* icons = shell::ShellIconList::system();
        if (!icons)
            throw std::runtime_error("no shell icons");
        FShellIcons.shareWith(icons);
        FItems->setImages(&FShellIcons);
    } catch (...) {
    }

    setModel(FItems);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // The focus arriving chooses no node; focusInEvent takes back what the view chose.
                if (FFocusArriving)
                    return;
                // The node that becomes current is the selected one, also when the view moved the
                // current node without selecting.
                if (current.isValid() && !selectionModel()->isSelected(current))
                    selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
                ui::guarded(this, [&] {
                    // The node arrived at shows its button as it will stay, before anyone acts on it.
                    FinishLinkCheck(FItems->nodeAt(current));
                    SelectionChanged(FItems->nodeAt(current));
                    // Every move that is neither a left click nor the owner's own choice is told
                    // like a move by key, so that the owner's lists follow it.
                    if (FRootsBuilt && FQuietSelect == 0 && !FPointerDriven)
                        emit keyboardMovedSelection();
                });
            });
    // The current node stays highlighted: nothing may take the highlight off it alone (a click
    // with Ctrl, a click beside the nodes).
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndex current = currentIndex();
        if (current.isValid() && !selectionModel()->isSelected(current))
            selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    });
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new NodeDelegate(this));
    setHeaderHidden(true);
    // Long captions scroll sideways instead of being cut off.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setResizeContentsPrecision(0);  // measure the rows in view, not thousands of them
    header()->setStretchLastSection(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setAnimated(false);
    // Qt expands nodes on its own from clicks, keys and scrollTo, without a way to refuse; every
    // expansion goes through Expand instead.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setReadonly(false);
    setHideSelection(false);
    FRootsBuilt = false;
    FDirType = dirTypeOf({dtNormal, dtAll});
    FAllowNetwork = true;
}

Tdirtree::~Tdirtree()
{
    FRootsBuilt = false;
    FSubDirs.clear();
    // The icons stay with the shell's list, which this control only shared.
    FItems->setImages(nullptr);
    FShellIcons = TImageList();
    // Every node's data is released through NodeDeleted; a failing handler cannot stop this.
    try {
        FItems->Clear();
    } catch (...) {
    }
}

std::string Tdirtree::GetDirectory() const
{
    const TTreeNode* node = HandleAllocated() ? Selected() : nullptr;
    return node && node->Data() ? node->Data()->Path : std::string("?");
}

std::string Tdirtree::GetSpelledDirectory() const
{
    const TTreeNode* node = HandleAllocated() ? Selected() : nullptr;
    return node && node->Data() ? node->Data()->Spelling.bytes() : std::string("?");
}

bool Tdirtree::Highlights(const platform::NodeSpelling& Spelling) const
{
    const TTreeNode* node = HandleAllocated() ? Selected() : nullptr;
    return node && node->Data() && node->Data()->Spelling == Spelling;
}

void Tdirtree::ClearSelected()
{
    QuietSelect quiet(*this);
    setCurrentIndex(QModelIndex());
}

char Tdirtree::GetDriveLetter() const
{
    const std::string directory = GetDirectory();
    return directory == "?" ? '?' : platform::upperAscii(directory.substr(0, 1))[0];
}

TTreeNode* Tdirtree::FindRoot(const std::string& Prefix) const
{
    return FindChild(nullptr, Prefix);
}

TTreeNode* Tdirtree::FindChild(TTreeNode* Parent, const std::string& Prefix) const
{
    const std::string wanted = platform::upperAscii(Prefix);
    TTreeNode* n = Parent ? Parent->getFirstChild() : FItems->GetFirstNode();
    for (; n; n = n->getNextSibling())
        if (n->Data() && platform::upperAscii(n->Data()->Path) == wanted)
            return n;
    return nullptr;
}

void Tdirtree::SetDirectory(const std::string& Value)
{
    if (Value == "?")
        return;
    const std::string path = platform::withTrailingSeparator(Value);
    if (path.size() != 3) {
        if (path.empty())
            return;
        const std::uint32_t attributes =
            platform::FileSystem::instance().fileAttributes(platform::PathForm(path.substr(0, path.size() - 1)));
        if (attributes == platform::attr::Invalid || !(attributes & platform::attr::Directory))
            return;
    }
    const int n = CountBackslashes(path);
    ui::WaitCursor hourglass;
    BatchUpdate batch(*this);
    TTreeNode* node = nullptr;
    for (int i = 1; i <= n; ++i) {
        node = FindSpelledChild(node, LeadingPath(path, i), false);
        if (!node)
            return;  // not in the tree: the selection stays, what was read on the way stays read
        if (!node->Data()->Loaded)
            LoadChildren(node);
    }
    if (!node)
        return;
    Select(node);
    MakeVisible(node);
    scrollTo(FItems->indexOf(node), QAbstractItemView::PositionAtCenter);
}

TTreeNode* Tdirtree::FindSpelledChild(TTreeNode* Parent, const std::string& Spelled, bool Exactly) const
{
    // Of case twins, the one spelt exactly so; else the one the path rule resolves to, the first
    // by bytes.
    const std::string wanted = platform::upperAscii(Spelled);
    TTreeNode* byCase = nullptr;
    for (TTreeNode* n = Parent ? Parent->getFirstChild() : FItems->GetFirstNode(); n; n = n->getNextSibling()) {
        const tdirname* d = n->Data();
        if (!d || d->Path != wanted)
            continue;
        if (d->Spelling.bytes() == Spelled)
            return n;
        if (!Exactly && (!byCase || d->Spelling < byCase->Data()->Spelling))
            byCase = n;
    }
    return byCase;
}

TTreeNode* Tdirtree::FindSpelledNode(const std::string& Spelled) const
{
    const std::string path = platform::withTrailingSeparator(Spelled);
    if (path.empty())
        return nullptr;
    TTreeNode* node = nullptr;
    const int n = CountBackslashes(path);
    for (int i = 1; i <= n; ++i)
        if (!(node = FindSpelledChild(node, LeadingPath(path, i), true)))
            return nullptr;
    return node;
}

void Tdirtree::Select(TTreeNode* Node)
{
    QuietSelect quiet(*this);
    setCurrentIndex(FItems->indexOf(Node));
}

void Tdirtree::focusInEvent(QFocusEvent* event)
{
    const bool none = !currentIndex().isValid();
    FFocusArriving = none;
    QTreeView::focusInEvent(event);
    if (none && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    FFocusArriving = false;
}

void Tdirtree::SelectionChanged(TTreeNode* Node)
{
    if (!FRootsBuilt)
        return;
    if (Node && Node->Data()) {
        const std::string path = platform::upperAscii(Node->Data()->Path);
        const int slot = platform::driveIndex(path.empty() ? '?' : path[0]);
        if (slot >= 0)
            FDriveDirs[static_cast<std::size_t>(slot)] = path;
    }
    if (OnChange)
        OnChange(this, Node);
}

void Tdirtree::RebuildTree()
{
    const std::string D = GetDirectory();
    BuildRoots();
    SetDirectory(D);
    if (FItems->Count() > 0 && !Selected())
        SetDirectory(D.substr(0, 3));
    if (FItems->Count() > 0 && !Selected()) {
        try {
            // The first root that has been read, else the last one.
            TTreeNode* root = FItems->GetFirstNode();
            while (root->getFirstChild() && root->getFirstChild()->placeholder() == TTreeNode::Placeholder::Unread &&
                   root->getNextSibling())
                root = root->getNextSibling();
            const char L = platform::upperAscii(root->Data()->Path.substr(0, 1))[0];
            const std::string remembered = FDriveDirs.at(static_cast<std::size_t>(platform::driveIndex(L)));
            SetDirectory(remembered);
            if (GetDirectory() != remembered) {
                const bool wasCurrent = Selected() == root;
                Select(root);
                if (wasCurrent)
                    SelectionChanged(root);
            }
        } catch (...) {
            // Whatever selection was reached stays.
        }
    }
}

void Tdirtree::SetDirType(tDirType value)
{
    if (value == FDirType)
        return;
    FDirType = value;
    RebuildTree();
}

void Tdirtree::SetAllowNetwork(bool on)
{
    if (on == FAllowNetwork)
        return;
    FAllowNetwork = on;
    RebuildTree();
}

void Tdirtree::SetGoBelowRecycleBin(bool on)
{
    if (on == FGoBelowRecycleBin)
        return;
    FGoBelowRecycleBin = on;
    RebuildTree();
}

void Tdirtree::setReadonly(bool on)
{
    FReadonly = on;
    FItems->setReadOnly(on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void Tdirtree::setHideSelection(bool on)
{
    FHideSelection = on;
    QPalette p = palette();
    const QPalette standard = QApplication::palette(this);
    if (on) {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Inactive, QPalette::Text));
    } else {
        p.setColor(QPalette::Inactive, QPalette::Highlight, standard.color(QPalette::Inactive, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   standard.color(QPalette::Inactive, QPalette::HighlightedText));
    }
    setPalette(p);
}

const std::string& Tdirtree::DriveDir(char letter) const
{
    return FDriveDirs.at(static_cast<std::size_t>(platform::driveIndex(letter)));
}

TTreeNode* Tdirtree::Selected() const
{
    return FItems->nodeAt(currentIndex());
}

bool Tdirtree::IsExpanded(const TTreeNode* node) const
{
    return node && isExpanded(FItems->indexOf(node));
}

void Tdirtree::NodeDeleted(QObject* Sender, TTreeNode* Node)
{
    FLinkChecks.erase(Node);
    if (Node == FLinkCheckNode)
        DropLinkCheckReading();
    Node->releaseData();
    if (OnDeleteItem)
        OnDeleteItem(Sender, Node);
}

void Tdirtree::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        setUpdatesEnabled(false);
}

void Tdirtree::EndUpdate()
{
    if (--FUpdateCount == 0)
        setUpdatesEnabled(true);
}

void Tdirtree::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    ScheduleLinkChecks();  // those that waited while the tree was hidden
    if (FWindowCreated)
        return;
    FWindowCreated = true;
    if (FReadOnStart)
        ui::guarded(this, [this] { BuildRoots(); });
}

bool Tdirtree::Expand(TTreeNode* Node)
{
    if (!Node || IsExpanded(Node))
        return false;
    if (!CanExpand(Node) || !Node->HasChildren())
        return false;
    expand(FItems->indexOf(Node));
    if (OnExpanded)
        OnExpanded(this, Node);
    return true;
}

bool Tdirtree::Collapse(TTreeNode* Node)
{
    if (!IsExpanded(Node))
        return false;
    bool allow = true;
    if (OnCollapsing)
        OnCollapsing(this, Node, allow);
    if (!allow)
        return false;
    // A selection inside the collapsed branch moves to the node itself, which stays visible.
    const QModelIndex index = FItems->indexOf(Node);
    for (QModelIndex i = currentIndex().parent(); i.isValid(); i = i.parent())
        if (i == index) {
            setCurrentIndex(index);
            break;
        }
    collapse(index);
    if (OnCollapsed)
        OnCollapsed(this, Node);
    return true;
}

void Tdirtree::MakeVisible(TTreeNode* Node)
{
    if (!Node)
        return;
    std::vector<TTreeNode*> ancestors;
    for (TTreeNode* p = Node->Parent(); p; p = p->Parent())
        ancestors.push_back(p);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        if (!IsExpanded(*it) && !Expand(*it))
            return;
    scrollTo(FItems->indexOf(Node));
}

void Tdirtree::Toggle(TTreeNode* Node)
{
    if (IsExpanded(Node))
        Collapse(Node);
    else
        Expand(Node);
}

bool Tdirtree::AllowEditing(TTreeNode* Node)
{
    if (FReadonly || !Node)
        return false;
    bool allow = true;
    if (OnEditing)
        ui::guarded(this, [&] { OnEditing(this, Node, allow); });
    return allow;
}

}  // namespace dirtree
