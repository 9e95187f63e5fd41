#pragma once
// Helpers of the directory tree's tests: captions of a level, nodes by path, and a log of the
// directories that scans open.

#include "dirtree/Tdirtree.h"
#include "platform/SubdirectorySearch.h"

#include <QApplication>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tree_testing {

using namespace dirtree;

inline std::string text(const TTreeNode* node)
{
    return node->Text().toStdString();
}

// Captions of a node's children, or of the top level for nullptr.
inline std::vector<std::string> captions(const Tdirtree& tree, const TTreeNode* parent)
{
    std::vector<std::string> out;
    const TTreeNode* n = parent ? parent->getFirstChild() : tree.Items()->GetFirstNode();
    for (; n; n = n->getNextSibling())
        out.push_back(text(n));
    return out;
}

inline TTreeNode* childByPath(const Tdirtree& tree, const TTreeNode* parent, const std::string& path)
{
    TTreeNode* n = parent ? parent->getFirstChild() : tree.Items()->GetFirstNode();
    for (; n; n = n->getNextSibling())
        if (n->Data() && n->Data()->Path == path)
            return n;
    return nullptr;
}

inline TTreeNode* childByCaption(const Tdirtree& tree, const TTreeNode* parent, const std::string& caption)
{
    TTreeNode* n = parent ? parent->getFirstChild() : tree.Items()->GetFirstNode();
    for (; n; n = n->getNextSibling())
        if (text(n) == caption)
            return n;
    return nullptr;
}

// The caption of a node's one placeholder child, "" when it has no child, "<n children>" else.
inline std::string mark(const TTreeNode* node)
{
    if (!node)
        return "<no node>";
    if (node->Count() == 0)
        return "";
    if (node->Count() == 1 && !node->getFirstChild()->Data())
        return text(node->getFirstChild());
    return "<" + std::to_string(node->Count()) + " children>";
}

// A tree as a form holds it: shown, so that it has its window; roots built on that show unless
// readOnStart is false.
inline std::unique_ptr<Tdirtree> shownTree(bool readOnStart = true)
{
    auto tree = std::make_unique<Tdirtree>();
    tree->setReadOnStart(readOnStart);
    tree->resize(300, 400);
    tree->show();
    return tree;
}

// Every host directory a scan opens while the log lives.
class ReadLog {
public:
    ReadLog()
    {
        platform::SubdirectorySearch::setReadObserver([this](const std::string& host) { reads.push_back(host); });
    }
    ~ReadLog() { platform::SubdirectorySearch::setReadObserver({}); }
    ReadLog(const ReadLog&) = delete;
    ReadLog& operator=(const ReadLog&) = delete;

    bool read(const std::string& host) const { return std::find(reads.begin(), reads.end(), host) != reads.end(); }

    std::vector<std::string> reads;
};

}  // namespace tree_testing
