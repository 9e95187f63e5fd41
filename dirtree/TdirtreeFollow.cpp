// The directory tree following the disk: a loaded node's subdirectories read again, kept nodes
// keeping their children, expansion and highlight.

#include "Tdirtree.h"

#include "platform/PathForm.h"

#include <unordered_set>

namespace dirtree {

namespace {

// A child's own name: its spelling after the parent's.
std::string nameOf(const TTreeNode* parent, const TTreeNode* child)
{
    const std::string& spelling = child->Data()->Spelling.bytes();
    const std::size_t stem = parent->Data()->Spelling.bytes().size();
    return spelling.substr(stem, spelling.size() - stem - 1);
}

bool isWithin(const TTreeNode* node, const TTreeNode* ancestor)
{
    for (; node; node = node->Parent())
        if (node == ancestor)
            return true;
    return false;
}

// Reading through the spelling is right everywhere, only slower: a node that needs it passes it
// on to everything below; one that no longer needs it keeps its children as they are.
void markBySpelling(TTreeNode* node, bool bySpelling)
{
    if (!node->Data())
        return;
    node->Data()->BySpelling = bySpelling;
    if (bySpelling)
        for (TTreeNode* child = node->getFirstChild(); child; child = child->getNextSibling())
            markBySpelling(child, true);
}

}  // namespace

void Tdirtree::RereadChildren(TTreeNode* Node)
{
    if (!Node || !Node->Data() || !Node->Data()->Loaded)
        return;
    ReadSubDirs(Node);
    const std::vector<std::string> names = std::move(FSubDirs);
    FSubDirs.clear();
    const std::unordered_set<std::string> present(names.begin(), names.end());
    QuietSelect quiet(*this);
    BatchUpdate batch(*this);

    // Vanished subdirectories go; a highlight inside one moves to this node.
    for (int row = Node->Count() - 1; row >= 0; --row) {
        TTreeNode* child = Node->Item(row);
        if (child->Data() && present.count(nameOf(Node, child)))
            continue;
        if (isWithin(Selected(), child))
            Select(Node);
        FItems->Delete(child);
    }
    // New ones come at their places in the same order; both lists are sorted alike.
    int row = 0;
    for (const std::string& name : names) {
        TTreeNode* at = row < Node->Count() ? Node->Item(row) : nullptr;
        if (at && nameOf(Node, at) == name) {
            const bool twin = Node->Data()->BySpelling || FTwinNames.count(platform::upperAscii(name)) > 0;
            if (at->Data()->BySpelling != twin)
                markBySpelling(at, twin);
        } else {
            ProbeNode(FItems->InsertChild(Node, row, NewChildNode(Node, name)));
        }
        ++row;
    }
}

}  // namespace dirtree
