/*
 * Keeps the tree's nodes and shows them to a Qt view as a one-column model. Nodes are owned
 * through nested vectors, top_ for the top level and each node's children_ below it. Every change
 * to these lists runs between Qt's begin and end calls and keeps three things in step: the list
 * itself, the cached row_ of the siblings, and count_. A model index carries the node's address,
 * so indexOf and nodeAt convert directly and the Qt overrides build on them. Deletions first
 * announce the whole subtree to OnDeletion, then remove it, and only then pass on an error.
 */
#include "TreeNodes.h"

#include "ImageList.h"

#include <algorithm>

namespace dirtree {

TTreeNode* TTreeNode::getNextSibling() const
{
    // A node not yet adopted into a list has no siblings to look through.
    if (!siblings_)
        return nullptr;
    // Constant time, but right only while row_ matches the node's place in the list, which is why
    // inserting and deleting renumber the nodes that follow.
    const std::size_t next = static_cast<std::size_t>(row_) + 1;
    return next < siblings_->size() ? (*siblings_)[next].get() : nullptr;
}

TTreeNodes::TTreeNodes(QObject* parent) : QAbstractItemModel(parent) {}

// Nodes still standing are freed without being announced: their owner clears the tree first.
TTreeNodes::~TTreeNodes() = default;

// Counts the node itself too: a node with two leaf children gives 3.
int TTreeNodes::subtreeSize(const TTreeNode& node)
{
    int size = 1;
    for (const auto& child : node.children_)
        size += subtreeSize(*child);
    return size;
}

// Sets only the node's own links; the caller puts it in the list at this row. The siblings_
// pointer stays good as the list grows, since it points to the vector object and not to its
// elements.
void TTreeNodes::adopt(TTreeNode* parent, TTreeNode& node, int row)
{
    node.parent_ = parent;
    node.siblings_ = &childrenOf(parent);
    node.row_ = row;
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, std::unique_ptr<TTreeNode> node)
{
    NodeList& list = childrenOf(parent);
    const int row = static_cast<int>(list.size());
    TTreeNode* added = node.get();
    // Qt needs the rows announced before the list changes; a null parent gives the invalid index,
    // which means the top level.
    beginInsertRows(indexOf(parent), row, row);
    adopt(parent, *added, row);
    count_ += subtreeSize(*added);
    list.push_back(std::move(node));
    endInsertRows();
    return added;
}

TTreeNode* TTreeNodes::InsertChild(TTreeNode* parent, int row, std::unique_ptr<TTreeNode> node)
{
    NodeList& list = childrenOf(parent);
    row = std::clamp(row, 0, static_cast<int>(list.size()));
    TTreeNode* added = node.get();
    beginInsertRows(indexOf(parent), row, row);
    adopt(parent, *added, row);
    count_ += subtreeSize(*added);
    list.insert(list.begin() + row, std::move(node));
    // Nodes after the new one have moved down by one: inserting at row 1 of three nodes renumbers
    // rows 2 and 3.
    for (std::size_t i = static_cast<std::size_t>(row) + 1; i < list.size(); ++i)
        list[i]->row_ = static_cast<int>(i);
    endInsertRows();
    return added;
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const QString& text)
{
    return AddChild(parent, std::make_unique<TTreeNode>(text));
}

TTreeNode* TTreeNodes::AddPlaceholder(TTreeNode* parent, TTreeNode::Placeholder kind)
{
    auto node = std::make_unique<TTreeNode>(kind == TTreeNode::Placeholder::Unread ? QStringLiteral("u**")
                                                                                   : QStringLiteral(" "));
    // Set before the node is added, so whoever reacts to the insertion already sees what kind it
    // is.
    node->placeholder_ = kind;
    return AddChild(parent, std::move(node));
}

void TTreeNodes::AddChildren(TTreeNode* parent, std::vector<std::unique_ptr<TTreeNode>> nodes)
{
    // An empty insertion would announce a last row before the first.
    if (nodes.empty())
        return;
    NodeList& list = childrenOf(parent);
    const int first = static_cast<int>(list.size());
    // Both ends are inclusive: three nodes added after two existing ones take rows 2 to 4.
    beginInsertRows(indexOf(parent), first, first + static_cast<int>(nodes.size()) - 1);
    list.reserve(list.size() + nodes.size());
    for (auto& node : nodes) {
        adopt(parent, *node, static_cast<int>(list.size()));
        count_ += subtreeSize(*node);
        list.push_back(std::move(node));
    }
    endInsertRows();
}

void TTreeNodes::announceDeletion(TTreeNode& node, std::exception_ptr& error)
{
    for (auto& child : node.children_)
        announceDeletion(*child, error);
    if (!OnDeletion)
        return;
    // An error is held back so that the remaining nodes are still announced and the caller can
    // finish the removal.
    try {
        OnDeletion(&node);
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
}

void TTreeNodes::Delete(TTreeNode* node)
{
    if (!node)
        return;
    std::exception_ptr error;
    announceDeletion(*node, error);
    TTreeNode* parent = node->parent_;
    NodeList& list = childrenOf(parent);
    const int row = node->row_;
    beginRemoveRows(indexOf(parent), row, row);
    // Must come before the erase, which frees the node and its subtree.
    count_ -= subtreeSize(*node);
    list.erase(list.begin() + row);
    for (std::size_t i = static_cast<std::size_t>(row); i < list.size(); ++i)
        list[i]->row_ = static_cast<int>(i);
    endRemoveRows();
    // Rethrown only now, when the list, rows and count agree again and Qt has been told.
    if (error)
        std::rethrow_exception(error);
}

void TTreeNodes::DeleteChildren(TTreeNode* node)
{
    if (!node || node->children_.empty())
        return;
    std::exception_ptr error;
    for (auto& child : node->children_)
        announceDeletion(*child, error);
    beginRemoveRows(indexOf(node), 0, node->Count() - 1);
    // The node itself stays, hence the one less.
    count_ -= subtreeSize(*node) - 1;
    node->children_.clear();
    endRemoveRows();
    if (error)
        std::rethrow_exception(error);
}

void TTreeNodes::Clear()
{
    if (top_.empty())
        return;
    std::exception_ptr error;
    for (auto& node : top_)
        announceDeletion(*node, error);
    // A reset replaces row-by-row removal here, so views drop their indexes into the old nodes.
    beginResetModel();
    top_.clear();
    count_ = 0;
    endResetModel();
    if (error)
        std::rethrow_exception(error);
}

// Changes the caption without asking OnEdited or looking at readOnly_; those checks belong to
// setData, which ends here.
void TTreeNodes::SetText(TTreeNode* node, const QString& text)
{
    node->text_ = text;
    const QModelIndex i = indexOf(node);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

QModelIndex TTreeNodes::indexOf(const TTreeNode* node) const
{
    // The internal pointer is the node itself, so an index must not be used after its node is
    // deleted.
    return node ? createIndex(node->row_, 0, const_cast<TTreeNode*>(node)) : QModelIndex();
}

TTreeNode* TTreeNodes::nodeAt(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
}

void TTreeNodes::setImages(const TImageList* images)
{
    // Only the pointer is kept: the image list must outlive its use here or be replaced first.
    images_ = images;
    if (!top_.empty())
        emit dataChanged(index(0, 0), index(TopCount() - 1, 0), {Qt::DecorationRole});
}

QModelIndex TTreeNodes::index(int row, int column, const QModelIndex& parent) const
{
    const NodeList& list = childrenOf(nodeAt(parent));
    if (column != 0 || row < 0 || row >= static_cast<int>(list.size()))
        return {};
    return createIndex(row, 0, list[static_cast<std::size_t>(row)].get());
}

QModelIndex TTreeNodes::parent(const QModelIndex& child) const
{
    const TTreeNode* node = nodeAt(child);
    // A top-level node has a null parent_, which indexOf turns into the invalid index Qt expects
    // for the root.
    return node ? indexOf(node->parent_) : QModelIndex();
}

int TTreeNodes::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(childrenOf(nodeAt(parent)).size());
}

int TTreeNodes::columnCount(const QModelIndex&) const
{
    return 1;
}

bool TTreeNodes::hasChildren(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return false;
    // A placeholder counts as a child, so an unread directory can show an expand button.
    return !childrenOf(nodeAt(parent)).empty();
}

QVariant TTreeNodes::data(const QModelIndex& index, int role) const
{
    const TTreeNode* node = nodeAt(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->text_;
    case Qt::DecorationRole:
    case SelectedIconRole: {
        if (!images_)
            return {};
        const QIcon icon = images_->icon(role == SelectedIconRole ? node->SelectedIndex : node->ImageIndex);
        // A null icon becomes an empty value, so the view treats the node as having none.
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    default:
        return {};
    }
}

bool TTreeNodes::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TTreeNode* node = nodeAt(index);
    if (!node || role != Qt::EditRole || readOnly_)
        return false;
    QString text = value.toString();
    // The handler gets the text by reference, so what is stored below is its version; without a
    // handler the edit is taken as typed.
    if (OnEdited && !OnEdited(node, text))
        return false;
    SetText(node, text);
    return true;
}

Qt::ItemFlags TTreeNodes::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!readOnly_)
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace dirtree
