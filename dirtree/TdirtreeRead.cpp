// The directory tree's reading: the drive roots, a node's children, the probe for an expand
// button, and the scans of subdirectories they run.

#include "Tdirtree.h"

#include "platform/FileSystem.h"
#include "platform/PathForm.h"
#include "shell/Shell.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <QFile>
#include <unordered_map>

namespace dirtree {

namespace {

bool isDotOrDotDot(const std::string& name)
{
    return name == "." || name == "..";
}

// A caption for a path the shell has nothing to say about: its last name, or the root itself.
QString fallbackCaption(const std::string& path)
{
    std::string name = platform::withoutTrailingSeparator(path);
    if (name.size() > 3) {
        const std::size_t cut = name.rfind('\\');
        if (cut != std::string::npos)
            name.erase(0, cut + 1);
    }
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

}  // namespace

std::unique_ptr<TTreeNode> Tdirtree::NewNode(std::string Path, bool Root)
{
    if (Path.empty() || Path.back() != '\\')
        Path.push_back('\\');
    platform::ShellFileInfo info;
    const bool answered =
        platform::shellFileInfo(Path, platform::ShellDisplayName | platform::ShellIconIndex, info);
    auto node = std::make_unique<TTreeNode>(answered ? info.displayName : fallbackCaption(Path));
    node->setData(std::make_unique<tdirname>(platform::upperAscii(Path), false, Path));
    node->ImageIndex = info.iconIndex;
    if (Root && node->ImageIndex == FLastIcon) {
        node->SelectedIndex = FLastOpenIcon;
    } else {
        platform::ShellFileInfo open;
        platform::shellFileInfo(Path, platform::ShellIconIndex | platform::ShellOpenIcon, open);
        node->SelectedIndex = open.iconIndex;
        if (Root && Path.size() > 3) {
            FLastIcon = node->ImageIndex;
            FLastOpenIcon = open.iconIndex;
        }
    }
    return node;
}

TTreeNode* Tdirtree::AddRootNode(const std::string& Path)
{
    return FItems->AddChild(nullptr, NewNode(Path, true));
}

TTreeNode* Tdirtree::AddDirNode(TTreeNode* Parent, const std::string& Path)
{
    if (!Parent)
        return nullptr;
    return FItems->AddChild(Parent, NewNode(Path, false));
}

void Tdirtree::BuildRoots()
{
    // A handler run by the one processing of pending messages below may ask for a build of its
    // own; this build, which reads the settings only after that moment, serves it.
    if (!HandleAllocated() || FBuildingRoots)
        return;
    FBuildingRoots = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FBuildingRoots};

    FRootsBuilt = false;
    ui::WaitCursor hourglass;
    BatchUpdate batch(*this);
    FItems->Clear();
    QCoreApplication::processEvents();

    platform::FileSystem& fs = platform::FileSystem::instance();
    const std::uint32_t drives = fs.logicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (1u << i)))
            continue;
        const std::string root{static_cast<char>('A' + i), ':', '\\'};
        const platform::DriveType type = fs.driveType(root);
        if (!FAllowNetwork && type == platform::DriveType::Remote)
            continue;
        if (!CanAddDir(root))
            continue;
        TTreeNode* node = AddRootNode(root);
        if (FFastLoad || RootIsReadOnDemand(type))
            FItems->AddPlaceholder(node, TTreeNode::Placeholder::Unread);
        else
            ProbeNode(node);
    }
    FRootsBuilt = true;
    if (TTreeNode* selected = Selected()) {
        MakeVisible(selected);
        scrollTo(FItems->indexOf(selected), QAbstractItemView::PositionAtTop);
    }
}

std::string Tdirtree::ReadPath(const TTreeNode* Node)
{
    return Node->Data()->BySpelling ? Node->Data()->Spelling : Node->Data()->Path;
}

void Tdirtree::ReadSubDirs(TTreeNode* Node)
{
    FSubDirs.clear();
    FTwinNames.clear();
    const std::string P = Node->Data()->Path;
    TDirRec rec;
    if (FindFirstDir(ReadPath(Node) + "*.*", rec, Reading::Whole) == 0) {
        do {
            if ((rec.Attr & platform::attr::Directory) && !isDotOrDotDot(rec.Name)) {
                if (CanAddDir(P + rec.Name + "\\") && MatchesDirType(rec.Attr))
                    FSubDirs.push_back(rec.Name);
            }
        } while (FindNextDir(rec) == 0);
    }
    rec.FindHandle.close();
    FCollator.sort(FSubDirs);
    // Case twins share their upper-case path: each is then read through its own spelling.
    std::unordered_map<std::string, int> seen;
    for (const std::string& name : FSubDirs)
        if (++seen[platform::upperAscii(name)] == 2)
            FTwinNames.insert(platform::upperAscii(name));
}

std::unique_ptr<TTreeNode> Tdirtree::NewChildNode(TTreeNode* Parent, const std::string& Name)
{
    auto node = NewNode(Parent->Data()->Spelling + Name, false);
    node->Data()->BySpelling = Parent->Data()->BySpelling || FTwinNames.count(platform::upperAscii(Name)) > 0;
    return node;
}

void Tdirtree::LoadChildren(TTreeNode* Node)
{
    if (!Node)
        return;
    FSubDirs.clear();
    if (!Node->Data() || Node->Data()->Loaded)
        return;
    FItems->DeleteChildren(Node);
    Node->Data()->Loaded = true;
    ReadSubDirs(Node);
    std::vector<std::unique_ptr<TTreeNode>> children;
    children.reserve(FSubDirs.size());
    for (const std::string& name : FSubDirs)
        children.push_back(NewChildNode(Node, name));
    FItems->AddChildren(Node, std::move(children));
}

void Tdirtree::ProbeNode(TTreeNode* Node)
{
    if (!Node || !Node->Data() || Node->Data()->Loaded || Node->HasChildren())
        return;
    const std::string P = Node->Data()->Path;
    // Loading lists every case twin, so the scan can stop at the first directory that passes.
    TDirRec rec;
    if (FindFirstDir(ReadPath(Node) + "*.*", rec, Reading::Streaming) == 0) {
        do {
            if ((rec.Attr & platform::attr::Directory) && !isDotOrDotDot(rec.Name) &&
                CanAddDir(P + rec.Name + "\\") && MatchesDirType(rec.Attr)) {
                FItems->AddPlaceholder(Node, TTreeNode::Placeholder::Unprobed);
                break;
            }
        } while (FindNextDir(rec) == 0);
    }
    rec.FindHandle.close();
}

void Tdirtree::ProbeChildren(TTreeNode* Node)
{
    if (!Node)
        return;
    for (TTreeNode* child = Node->getFirstChild(); child; child = child->getNextSibling())
        ProbeNode(child);
}

int Tdirtree::FindFirstDir(const std::string& Pattern, TDirRec& Rec, Reading reading)
{
    Rec.FindHandle.close();
    Rec.Attr = 0;
    Rec.Name.clear();
    Rec.FindData = platform::DirEntry{};
    if (const int err = Rec.FindHandle.first(Pattern, Rec.FindData, reading))
        return err;
    Rec.Attr = Rec.FindData.attributes;
    Rec.Name = Rec.FindData.name;
    return 0;
}

int Tdirtree::FindNextDir(TDirRec& Rec)
{
    if (const int err = Rec.FindHandle.next(Rec.FindData))
        return err;
    Rec.Attr = Rec.FindData.attributes;
    Rec.Name = Rec.FindData.name;
    return 0;
}

bool Tdirtree::MatchesDirType(std::uint32_t Attr) const
{
    return dirtree::MatchesDirType(FDirType, Attr);
}

bool Tdirtree::CanAddDir(const std::string& Path)
{
    bool DoAdd = FGoBelowRecycleBin || !IsBelowRecycleBin(Path);
    if (DoAdd && OnAddDir)
        OnAddDir(Path, DoAdd);
    return DoAdd;
}

bool Tdirtree::CanExpand(TTreeNode* Node)
{
    {
        ui::WaitCursor hourglass;
        LoadChildren(Node);
        ProbeChildren(Node);
    }
    bool allow = true;
    if (OnExpanding)
        OnExpanding(this, Node, allow);
    return allow;
}

}  // namespace dirtree
