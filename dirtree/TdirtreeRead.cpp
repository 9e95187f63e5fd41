// The directory tree's reading: the drive roots, a node's children, the probe for an expand
// button, and the scans of subdirectories they run.

#include "Tdirtree.h"

#include "platform/FileSystem.h"
#include "platform/PathForm.h"
#include "shell/Shell.h"
#include "ui/WaitCursor.h"
#include "texts/NameText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <unordered_map>

namespace dirtree {

namespace {

// How long the control rests after a reading before the leaves by link count are read, and the
// longest stretch of them read at a time, in milliseconds. A directory is read in steps of a few
// hundred entries, each well below a millisecond, so a slice ends within 8 ms however big the
// directory is; a check left unfinished goes on in the next slice where it stopped.
constexpr int kLinkCheckRestMs = 50;
constexpr int kLinkCheckSliceMs = 6;
constexpr std::size_t kLinkCheckStepEntries = 256;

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
    return texts::nameText(name);
}

}  // namespace

std::unique_ptr<TTreeNode> Tdirtree::NewNode(std::string Path, bool Root)
{
    Path = platform::withTrailingSeparator(std::move(Path));
    shell::ShellFileInfo info;
    const bool answered =
        shell::shellFileInfo(platform::PathForm(Path), shell::ShellDisplayName | shell::ShellIconIndex, info);
    auto node = std::make_unique<TTreeNode>(answered ? info.displayName : fallbackCaption(Path));
    node->setData(std::make_unique<tdirname>(platform::upperAscii(Path), false, platform::NodeSpelling(Path)));
    node->ImageIndex = info.iconIndex;
    if (Root && node->ImageIndex == FLastIcon) {
        node->SelectedIndex = FLastOpenIcon;
    } else {
        shell::ShellFileInfo open;
        shell::shellFileInfo(platform::PathForm(Path), shell::ShellIconIndex | shell::ShellOpenIcon, open);
        node->SelectedIndex = open.iconIndex;
        if (Root && Path.size() > 3) {
            FLastIcon = node->ImageIndex;
            FLastOpenIcon = open.iconIndex;
        }
    }
    return node;
}

std::unique_ptr<TTreeNode> Tdirtree::NewListedNode(const platform::NodeSpelling& Parent, const std::string& Name)
{
    // The listing gave the name as the disk spells it, which is all the shell would look up.
    const shell::ShellFileInfo info =
        shell::listedDirectoryInfo(Name, shell::ShellDisplayName | shell::ShellIconIndex);
    const std::string& ParentSpelling = Parent.bytes();
    std::string spelling;
    spelling.reserve(ParentSpelling.size() + Name.size() + 1);
    spelling.append(ParentSpelling).append(Name).push_back('\\');
    auto node = std::make_unique<TTreeNode>(info.displayName);
    node->ImageIndex = info.iconIndex;
    node->SelectedIndex = shell::listedDirectoryInfo(Name, shell::ShellIconIndex | shell::ShellOpenIcon).iconIndex;
    std::string path = platform::upperAscii(spelling);
    node->setData(std::make_unique<tdirname>(std::move(path), false, platform::NodeSpelling(std::move(spelling))));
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
        const platform::DriveType type = fs.driveType(platform::PathForm(root));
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
        scrollTo(FItems->indexOf(selected), QAbstractItemView::PositionAtCenter);
    }
}

platform::PathForm Tdirtree::ReadPath(const TTreeNode* Node)
{
    return platform::PathForm(Node->Data()->BySpelling ? Node->Data()->Spelling.bytes() : Node->Data()->Path);
}

void Tdirtree::ReadSubDirs(TTreeNode* Node)
{
    FSubDirs.clear();
    FTwinNames.clear();
    const std::string P = Node->Data()->Path;
    if (!FKnownSpelling.empty() && Node->Data()->Spelling == FKnownSpelling) {
        // Just read by another reader (the file list at start): not read again.
        for (const platform::DirEntry& e : FKnownSubdirectories)
            if (IsAcceptableSubdirectory(Node, e.name, e.attributes))
                FSubDirs.push_back(e.name);
    } else {
        TDirRec rec;
        if (FindFirstDir(ReadPath(Node).bytes() + "*.*", rec, Reading::Whole) == 0) {
            do {
                if ((rec.Attr & platform::attr::Directory) && !isDotOrDotDot(rec.Name)) {
                    if (CanAddDir(P + rec.Name + "\\") && MatchesDirType(rec.Attr))
                        FSubDirs.push_back(rec.Name);
                }
            } while (FindNextDir(rec) == 0);
        }
        rec.FindHandle.close();
    }
    FCollator.sort(FSubDirs);
    // Case twins share their upper-case path: each is then read through its own spelling.
    std::unordered_map<std::string, int> seen;
    for (const std::string& name : FSubDirs)
        if (++seen[platform::upperAscii(name)] == 2)
            FTwinNames.insert(platform::upperAscii(name));
}

std::unique_ptr<TTreeNode> Tdirtree::NewChildNode(TTreeNode* Parent, const std::string& Name)
{
    auto node = NewListedNode(Parent->Data()->Spelling, Name);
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
    platform::LinkCountProbe counts;
    ProbeNode(Node, counts, nullptr);
    ScheduleLinkChecks();
}

namespace {

// The last name of a node path ("C:\A\Name\" gives "Name").
std::string lastName(const std::string& path)
{
    if (path.size() < 2)
        return {};
    const std::size_t end = path.size() - 1;
    const std::size_t cut = path.rfind('\\', end - 1);
    return cut == std::string::npos ? std::string() : path.substr(cut + 1, end - cut - 1);
}

}  // namespace

void Tdirtree::TakeSubdirectories(const platform::PathForm& Spelled, std::vector<platform::DirEntry> Subdirectories)
{
    FKnownSpelling = platform::nodeSpellingOf(Spelled);
    FKnownSubdirectories = std::move(Subdirectories);
}

bool Tdirtree::IsAcceptableSubdirectory(const TTreeNode* Node, const std::string& Name, std::uint32_t Attr)
{
    return (Attr & platform::attr::Directory) && !isDotOrDotDot(Name) &&
           CanAddDir(Node->Data()->Path + Name + "\\") && MatchesDirType(Attr);
}

bool Tdirtree::ProbeByKnownSubdirectories(TTreeNode* Node)
{
    if (FKnownSpelling.empty() || Node->Data()->Spelling != FKnownSpelling)
        return false;
    for (const platform::DirEntry& e : FKnownSubdirectories) {
        if (IsAcceptableSubdirectory(Node, e.name, e.attributes)) {
            FItems->AddPlaceholder(Node, TTreeNode::Placeholder::Unprobed);
            break;
        }
    }
    return true;
}

void Tdirtree::ProbeNode(TTreeNode* Node, platform::LinkCountProbe& counts, const ProbeParent* Parent)
{
    if (!Node || !Node->Data() || Node->Data()->Loaded || Node->HasChildren())
        return;
    // A directory just read by another reader (the file list at start) is not read again.
    if (ProbeByKnownSubdirectories(Node))
        return;
    // A leaf by its link count shows no button at once; only a link to a directory could still
    // give it one, and that is looked for later.
    if (FProbeByLinkCount &&
        (Parent ? counts.holdsNoSubdirectory(Parent->handle, Parent->host, lastName(Node->Data()->Spelling.bytes()))
                : counts.holdsNoSubdirectory(ReadPath(Node)))) {
        DeferLinkCheck(Node);
        return;
    }
    ProbeByReading(Node, Parent);
}

void Tdirtree::ProbeByReading(TTreeNode* Node, const ProbeParent* Parent)
{
    if (!Node || !Node->Data() || Node->Data()->Loaded || Node->HasChildren())
        return;
    const std::string& P = Node->Data()->Path;
    // Loading lists every case twin, so the scan can stop at the first directory that passes.
    // A child just listed is reached by its name on disk through its parent, held open.
    TDirRec rec;
    const int found = Parent ? FindFirstChildDir(*Parent, lastName(Node->Data()->Spelling.bytes()), rec)
                             : FindFirstDir(ReadPath(Node).bytes() + "*.*", rec, Reading::Streaming);
    if (found == 0) {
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
    // The children were just listed from this directory: each is reached by its name through it.
    ProbeParent parent;
    const bool held = Node->Data() && platform::FileSystem::instance().openDirectory(
                                          ReadPath(Node), parent.handle, parent.host) == 0;
    platform::LinkCountProbe counts;
    for (TTreeNode* child = Node->getFirstChild(); child; child = child->getNextSibling())
        ProbeNode(child, counts, held ? &parent : nullptr);
    ScheduleLinkChecks();
}

void Tdirtree::DeferLinkCheck(TTreeNode* Node)
{
    if (FLinkChecks.insert(Node).second)
        FLinkCheckOrder.push_back(Node);
}

void Tdirtree::FinishLinkCheck(TTreeNode* Node)
{
    if (!Node || !FLinkChecks.erase(Node))
        return;
    // Arrived at while its check was read in slices: read whole now, from the start.
    if (Node == FLinkCheckNode)
        DropLinkCheckReading();
    ProbeByReading(Node);
}

void Tdirtree::DropLinkCheckReading()
{
    FLinkCheckSearch.close();
    FLinkCheckNode = nullptr;
}

bool Tdirtree::ReadOnInLinkCheck(const QElapsedTimer& slice)
{
    TTreeNode* node = const_cast<TTreeNode*>(FLinkCheckNode);
    for (;;) {
        std::size_t budget = kLinkCheckStepEntries;
        platform::DirEntry entry;
        const int err = FLinkCheckSearch.next(entry, budget);
        if (err == 0) {
            if (IsAcceptableSubdirectory(node, entry.name, entry.attributes)) {
                FItems->AddPlaceholder(node, TTreeNode::Placeholder::Unprobed);
                return true;
            }
            continue;
        }
        if (err != platform::error::TryAgain)
            return true;  // the end, or a reading that failed: no button, as a probe would say
        if (slice.elapsed() >= kLinkCheckSliceMs)
            return false;
    }
}

void Tdirtree::FinishLinkChecks()
{
    while (!FLinkCheckOrder.empty()) {
        TTreeNode* node = FLinkCheckOrder.front();
        FLinkCheckOrder.pop_front();
        FinishLinkCheck(node);
    }
    FLinkCheckTimer->stop();
}

void Tdirtree::ScheduleLinkChecks()
{
    // The checks wait for a moment of rest after the reading that asked for them, so that the
    // nodes it made are shown first.
    if (!FLinkChecks.empty())
        FLinkCheckTimer->start(kLinkCheckRestMs);
}

void Tdirtree::RunLinkCheckSlice()
{
    // Not before the window is on screen, and then a rest later, so that the checks never hold
    // up its first frame; a hidden tree waits for its next show.
    const QWindow* shown = window()->windowHandle();
    if (!shown || !shown->isExposed()) {
        FLinkChecksOnScreen = false;
        if (isVisible())
            FLinkCheckTimer->start(kLinkCheckRestMs);
        return;
    }
    if (!FLinkChecksOnScreen) {
        FLinkChecksOnScreen = true;
        FLinkCheckTimer->start(kLinkCheckRestMs);
        return;
    }
    QElapsedTimer slice;
    slice.start();
    while (slice.elapsed() < kLinkCheckSliceMs) {
        if (!FLinkCheckNode) {
            if (FLinkCheckOrder.empty())
                break;
            TTreeNode* node = FLinkCheckOrder.front();
            FLinkCheckOrder.pop_front();
            if (!FLinkChecks.count(node))
                continue;  // gone, or checked on the way
            if (!node->Data() || node->Data()->Loaded || node->HasChildren() ||
                FLinkCheckSearch.open(ReadPath(node).bytes() + "*.*") != 0) {
                FLinkChecks.erase(node);
                continue;
            }
            FLinkCheckNode = node;
        }
        if (!ReadOnInLinkCheck(slice))
            break;  // goes on in the next slice
        FLinkChecks.erase(FLinkCheckNode);
        DropLinkCheckReading();
    }
    if (FLinkChecks.empty()) {
        FLinkCheckOrder.clear();
        DropLinkCheckReading();
    } else {
        FLinkCheckTimer->start(0);
    }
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

int Tdirtree::FindFirstChildDir(const ProbeParent& Parent, const std::string& Name, TDirRec& Rec)
{
    Rec.FindHandle.close();
    Rec.Attr = 0;
    Rec.Name.clear();
    Rec.FindData = platform::DirEntry{};
    if (const int err = Rec.FindHandle.first(Parent.handle, Parent.host, Name, Rec.FindData))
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
