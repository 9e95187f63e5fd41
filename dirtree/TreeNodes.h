#pragma once
// The nodes of a tree view and the model through which the view shows them. Each node owns its
// children and its data; every deletion goes through the collection, which tells its deletion
// handler about each node before the node goes.

#include "platform/PathForm.h"

#include <QAbstractItemModel>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dirtree {

class TImageList;

// The data of a node that stands for a drive or a directory.
class tdirname {
public:
    tdirname(std::string path, bool loaded) : Path(path), Loaded(loaded), Spelling(std::move(path)) {}
    tdirname(std::string path, bool loaded, platform::NodeSpelling spelling)
        : Path(std::move(path)), Loaded(loaded), Spelling(std::move(spelling))
    {
    }

    std::string Path;  // full path in node path form: C:\WINDOWS\SYSTEM\ (a..z upper-cased)
    bool Loaded;       // the node's children have been read from disk
    // The same path with each name as the disk spelt it when the node was listed: of case twins,
    // the very directory the node stands for (C:\Windows\System\).
    platform::NodeSpelling Spelling;
    // The upper-case Path could reach another directory (this one or an ancestor has a case
    // twin), so the disk is read through Spelling.
    bool BySpelling = false;
};

class TTreeNode {
public:
    // What a child without directory data stands in for.
    enum class Placeholder {
        None,      // a real node
        Unread,    // "u**": the drive has not been read; opening it reads it
        Unprobed,  // " ": the directory has a subdirectory, its children not yet read
    };

    explicit TTreeNode(QString text = QString()) : text_(std::move(text)) {}
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    const QString& Text() const { return text_; }
    // The node's directory data; nullptr for placeholders and once the data is released.
    tdirname* Data() const { return data_.get(); }
    void setData(std::unique_ptr<tdirname> data) { data_ = std::move(data); }
    // Frees the data now; the node stays.
    void releaseData() { data_.reset(); }

    Placeholder placeholder() const { return placeholder_; }

    int ImageIndex = 0;     // icon shown while the node is not selected
    int SelectedIndex = 0;  // icon shown while it is selected

    TTreeNode* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(children_.size()); }
    bool HasChildren() const { return !children_.empty(); }
    TTreeNode* Item(int index) const { return children_.at(static_cast<std::size_t>(index)).get(); }
    TTreeNode* getFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    TTreeNode* getNextSibling() const;
    // Position among its siblings.
    int Index() const { return row_; }

private:
    friend class TTreeNodes;
    QString text_;
    Placeholder placeholder_ = Placeholder::None;
    std::unique_ptr<tdirname> data_;
    TTreeNode* parent_ = nullptr;
    const std::vector<std::unique_ptr<TTreeNode>>* siblings_ = nullptr;
    int row_ = 0;
    std::vector<std::unique_ptr<TTreeNode>> children_;
};

// The collection of a tree's nodes, shown to the view as a one-column model.
class TTreeNodes : public QAbstractItemModel {
    Q_OBJECT
public:
    // Data role of the icon shown while a node is selected.
    static constexpr int SelectedIconRole = Qt::UserRole + 1;

    explicit TTreeNodes(QObject* parent = nullptr);
    ~TTreeNodes() override;

    // Appends a node as the last child of parent, or as the last top-level node when parent is
    // nullptr; returns it.
    TTreeNode* AddChild(TTreeNode* parent, std::unique_ptr<TTreeNode> node);
    TTreeNode* AddChild(TTreeNode* parent, const QString& text);
    // Inserts a node among parent's children at `row` (clamped to the ends); returns it.
    TTreeNode* InsertChild(TTreeNode* parent, int row, std::unique_ptr<TTreeNode> node);
    // Appends a placeholder child with its caption ("u**" or " ").
    TTreeNode* AddPlaceholder(TTreeNode* parent, TTreeNode::Placeholder kind);
    // Appends several nodes in one insertion.
    void AddChildren(TTreeNode* parent, std::vector<std::unique_ptr<TTreeNode>> nodes);
    // Deletes a node with its children, the children of a node, or every node. The deletion
    // handler hears of each node (children first) while it still stands in the tree; should it
    // throw, the deletion is completed before the first error passes on.
    void Delete(TTreeNode* node);
    void DeleteChildren(TTreeNode* node);
    void Clear();

    TTreeNode* GetFirstNode() const { return top_.empty() ? nullptr : top_.front().get(); }
    int TopCount() const { return static_cast<int>(top_.size()); }
    // All nodes, at every level.
    int Count() const { return count_; }

    void SetText(TTreeNode* node, const QString& text);
    QModelIndex indexOf(const TTreeNode* node) const;
    TTreeNode* nodeAt(const QModelIndex& index) const;

    // The images the node's indexes refer to; none shows no icons.
    void setImages(const TImageList* images);
    void setReadOnly(bool on) { readOnly_ = on; }

    // Heard of every node about to be deleted.
    std::function<void(TTreeNode*)> OnDeletion;
    // Heard when the user has edited a caption, with the new text, which it may change; false
    // keeps the old caption.
    std::function<bool(TTreeNode*, QString&)> OnEdited;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    using NodeList = std::vector<std::unique_ptr<TTreeNode>>;
    NodeList& childrenOf(TTreeNode* parent) { return parent ? parent->children_ : top_; }
    const NodeList& childrenOf(const TTreeNode* parent) const { return parent ? parent->children_ : top_; }
    void adopt(TTreeNode* parent, TTreeNode& node, int row);
    // Tells the deletion handler about a subtree, children first; keeps the first error.
    void announceDeletion(TTreeNode& node, std::exception_ptr& error);
    static int subtreeSize(const TTreeNode& node);

    NodeList top_;
    int count_ = 0;
    const TImageList* images_ = nullptr;
    bool readOnly_ = false;
};

}  // namespace dirtree
