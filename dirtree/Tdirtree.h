#pragma once
// The directory tree control: drives and directories with the shell's captions and icons, read
// lazily from disk, filtered by attributes, by the recycle-folder rule and by its owner's veto.

#include "ImageList.h"
#include "TreeNodes.h"
#include "TreeRules.h"
#include "platform/LinkCountProbe.h"
#include "platform/SubdirectorySearch.h"
#include "texts/NameCollator.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QTreeView>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <vector>

namespace dirtree {

// Asks whether a directory may be listed: its path, and the answer, which the handler may clear.
using taddfileevent = std::function<void(std::string Filename, bool& DoAdd)>;
// Tells about a node: the control and the node.
using TTVExpandedEvent = std::function<void(QObject* Sender, TTreeNode* Node)>;
// Asks whether a node may expand (or collapse); the handler may clear the answer.
using TTVExpandingEvent = std::function<void(QObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
// Asks whether the user may edit a node's caption.
using TTVEditingEvent = std::function<void(QObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
// Tells the caption the user typed, which the handler may change.
using TTVEditedEvent = std::function<void(QObject* Sender, TTreeNode* Node, QString& S)>;

// Makes a new tdirname with this path and flag the node's data.
void AttachDirName(TTreeNode* Node, const std::string& Path, bool Loaded);

class Tdirtree : public QTreeView {
    Q_OBJECT
public:
    using Reading = platform::SubdirectorySearch::Reading;

    explicit Tdirtree(QWidget* parent = nullptr);
    ~Tdirtree() override;

    // The selected directory in node path form, "?" while nothing is selected.
    std::string GetDirectory() const;
    // Selects the node of a directory path, reading only the directories along it; a path that
    // does not exist or is not wholly in the tree leaves the selection as it was.
    void SetDirectory(const std::string& Value);
    // The selected directory with each name as the disk spelt it when it was listed; "?" while
    // nothing is selected.
    std::string GetSpelledDirectory() const;
    // True when the selected node is the one of this spelling.
    bool Highlights(const platform::NodeSpelling& Spelling) const;
    // Selects no node.
    void ClearSelected();
    // The selected directory's drive letter, upper case; '?' while nothing is selected.
    char GetDriveLetter() const;
    // The first top-level node whose path is Prefix, ignoring case; and likewise among a node's children.
    TTreeNode* FindRoot(const std::string& Prefix) const;
    TTreeNode* FindChild(TTreeNode* Parent, const std::string& Prefix) const;
    // The child of Parent (a root when nullptr) for a path spelt as the disk spells it ("C:\\A\\b\\"):
    // of case twins the one spelt exactly so, else, unless Exactly, the first by bytes.
    TTreeNode* FindSpelledChild(TTreeNode* Parent, const std::string& Spelled, bool Exactly) const;
    // The node in the tree whose every name is spelt exactly as in Spelled; nullptr when none.
    TTreeNode* FindSpelledNode(const std::string& Spelled) const;
    // Reads a loaded node's subdirectories again: vanished ones go (a selection inside moves to
    // the node itself, untold), new ones come at their sorted places, the rest keep their state.
    void RereadChildren(TTreeNode* Node);
    // Builds the roots anew and selects the same directory again, or falls back to its drive's
    // root, or to the remembered directory of the first drive that has been read.
    void RebuildTree();

    // Build the drive roots when the control is first shown.
    bool ReadOnStart() const { return FReadOnStart; }
    void setReadOnStart(bool on) { FReadOnStart = on; }
    // Give every root an expand button without reading any drive.
    bool FastLoad() const { return FFastLoad; }
    void setFastLoad(bool on) { FFastLoad = on; }
    // Take a directory whose link count says it holds no subdirectory as a leaf without reading
    // it, and read it for links to directories later, while the control rests (off by default:
    // until then a probe reads every directory at once).
    bool ProbeByLinkCount() const { return FProbeByLinkCount; }
    void setProbeByLinkCount(bool on) { FProbeByLinkCount = on; }
    // Reads now every directory that the link count took as a leaf and that waits for its check.
    void FinishLinkChecks();
    // Leaves by link count still wait for their check.
    bool LinkChecksPending() const { return !FLinkChecks.empty(); }
    // What another reading of the directory `Spelled` (a path as the disk spells it, "C:\A\")
    // found just now: its subdirectories, links to directories among them. Probes and reads of
    // that node take them instead of reading the directory again until an empty path forgets
    // them (the owner keeps them only for a moment, such as the start).
    void TakeSubdirectories(const platform::PathForm& Spelled, std::vector<platform::DirEntry> Subdirectories);
    // The attributes a listed directory may carry.
    tDirType DirType() const { return FDirType; }
    void SetDirType(tDirType value);
    // Show drives of type network.
    bool AllowNetwork() const { return FAllowNetwork; }
    void SetAllowNetwork(bool on);
    // List what lies below a RECYCLED folder.
    bool GoBelowRecycleBin() const { return FGoBelowRecycleBin; }
    void SetGoBelowRecycleBin(bool on);
    // Forbid editing captions in place.
    bool Readonly() const { return FReadonly; }
    void setReadonly(bool on);
    // Hide the selection while the control does not have the focus.
    bool HideSelection() const { return FHideSelection; }
    void setHideSelection(bool on);
    // The shell's small icons, which the nodes' image indexes address.
    const TImageList& ShellIcons() const { return FShellIcons; }

    // Events of the owner; each may stay unassigned.
    taddfileevent OnAddDir;           // may veto any drive or directory
    TTVExpandedEvent OnDeleteItem;    // a node is deleted; its data is already released
    TTVExpandedEvent OnChange;        // the selected node changed (also to none)
    TTVExpandingEvent OnExpanding;    // a node is about to expand, after it was read
    TTVExpandedEvent OnExpanded;
    TTVExpandingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVEditingEvent OnEditing;        // the user is about to edit a caption
    TTVEditedEvent OnEdited;          // the user has edited a caption

    // The nodes, the selected one (nullptr when none) and whether a node shows its children.
    TTreeNodes* Items() const { return FItems; }
    TTreeNode* Selected() const;
    bool IsExpanded(const TTreeNode* node) const;

    // Appends a top-level node for a drive root, or a child of Parent for a directory (nullptr
    // when Parent is nullptr), with the shell's caption and icons.
    TTreeNode* AddRootNode(const std::string& Path);
    TTreeNode* AddDirNode(TTreeNode* Parent, const std::string& Path);
    // Replaces the top level with the available drives; does nothing before the first show.
    void BuildRoots();
    // Reads a node's subdirectories, once, and adds them sorted as unprobed children.
    void LoadChildren(TTreeNode* Node);
    // Gives an unread node without children one placeholder when it has an acceptable subdirectory.
    void ProbeNode(TTreeNode* Node);
    void ProbeChildren(TTreeNode* Node);
    // The attribute rule: whether a directory with these attribute bits is listed.
    bool MatchesDirType(std::uint32_t Attr) const;
    // The path rule and the owner's veto: whether a drive root or directory is listed.
    bool CanAddDir(const std::string& Path);

    // The expansion step: reads the node and probes its children, then asks OnExpanding.
    bool CanExpand(TTreeNode* Node);
    // Every expansion and collapse of the control goes through these; true when it happened.
    bool Expand(TTreeNode* Node);
    bool Collapse(TTreeNode* Node);
    // Expands the node's ancestors (each through Expand) and scrolls it into view.
    void MakeVisible(TTreeNode* Node);

    // True once the control's window exists, i.e. after its first show.
    bool HandleAllocated() const { return FWindowCreated; }
    // The per-drive memory: the last directory selected on a drive, in node path form.
    const std::string& DriveDir(char letter) const;
    bool RootsBuilt() const { return FRootsBuilt; }
    std::int32_t LastIcon() const { return FLastIcon; }
    std::int32_t LastOpenIcon() const { return FLastOpenIcon; }
    // The order of children; the system's locale unless set.
    void setCollator(const texts::NameCollator& collator) { FCollator = collator; }

    // Scrolls a node into view, and sideways so that its caption shows.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // A left click anywhere in the control: on a node, on empty space or on an expand button;
    // `node` is the node selected once the click is handled, nullptr when none is.
    void treeClicked(dirtree::TTreeNode* node);
    // The selection moved to another node (or to none) other than by a left click or the owner's
    // own choice: a key, a collapse around it. The owner's lists follow it as after a key.
    void keyboardMovedSelection();
    // Enter or Return was pressed on the selected node.
    void returnPressed();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void updateGeometries() override;

private:
    class NodeDelegate;
    class BatchUpdate;
    class QuietSelect;

    // The directory whose children are being probed, held open so that each child is reached by
    // its name as listed, without resolving its path again.
    struct ProbeParent {
        platform::DirectoryHandle handle;
        platform::HostPath host;
    };
    // The state of one directory scan.
    struct TDirRec {
        std::uint32_t Attr = 0;                    // attribute bits of the current entry
        std::string Name;                          // the current entry's name as the disk stores it
        platform::SubdirectorySearch FindHandle;   // the open search
        platform::DirEntry FindData;               // the system's record of the current entry
    };
    // A scan of a directory's subdirectories: 0, or the system's error code (noMoreFilesError()
    // after the last entry). Closing the scan is up to the caller (Rec.FindHandle.close()).
    static int FindFirstDir(const std::string& Pattern, TDirRec& Rec, Reading reading);
    static int FindNextDir(TDirRec& Rec);
    // A streaming scan of the child `Name` of a directory held open.
    static int FindFirstChildDir(const ProbeParent& Parent, const std::string& Name, TDirRec& Rec);

    void NodeDeleted(QObject* Sender, TTreeNode* Node);
    // The probe itself: reads the directory until its first acceptable subdirectory.
    void ProbeByReading(TTreeNode* Node, const ProbeParent* Parent = nullptr);
    void ProbeNode(TTreeNode* Node, platform::LinkCountProbe& counts, const ProbeParent* Parent);
    // Checks of leaves by link count: one is kept for later, run now if still waiting, or all of
    // them run a slice at a time while the control rests.
    void DeferLinkCheck(TTreeNode* Node);
    void FinishLinkCheck(TTreeNode* Node);
    void ScheduleLinkChecks();
    void RunLinkCheckSlice();
    // Reads on in the check begun for FLinkCheckReading's node until it is decided or the slice
    // that began at `slice` has run its time; true when decided.
    bool ReadOnInLinkCheck(const QElapsedTimer& slice);
    void DropLinkCheckReading();
    // The probe by what TakeSubdirectories gave, when it speaks of this node; true when it did.
    bool ProbeByKnownSubdirectories(TTreeNode* Node);
    // The first acceptable subdirectory of a node, by a search's entry.
    bool IsAcceptableSubdirectory(const TTreeNode* Node, const std::string& Name, std::uint32_t Attr);
    // Records a selection in the per-drive memory and raises OnChange; silent while the roots
    // are built or the control is destroyed.
    void SelectionChanged(TTreeNode* Node);
    void Select(TTreeNode* Node);
    std::unique_ptr<TTreeNode> NewNode(std::string Path, bool Root);
    // The path a node's subdirectories are read through.
    static platform::PathForm ReadPath(const TTreeNode* Node);
    // Reads a node's acceptable subdirectories, sorted, into FSubDirs (and FTwinNames).
    void ReadSubDirs(TTreeNode* Node);
    // A child node for one of FSubDirs.
    std::unique_ptr<TTreeNode> NewChildNode(TTreeNode* Parent, const std::string& Name);
    // A node for a subdirectory that a listing of its parent just gave, by its name on disk.
    std::unique_ptr<TTreeNode> NewListedNode(const platform::NodeSpelling& ParentSpelling, const std::string& Name);
    bool AllowEditing(TTreeNode* Node);
    void Toggle(TTreeNode* Node);
    TTreeNode* ExpandButtonAt(const QPoint& pos) const;
    // Handles a press that must not select (another button, an expand button, empty space);
    // false when the base should handle it.
    bool PressSelectsNothing(QMouseEvent* event);
    // The expand button of a node whose indentation step (just before its own cell) is `step`.
    static QRect ButtonRect(const QRect& step);
    // Where a node's icon and caption are drawn, in viewport coordinates.
    QRect CaptionRect(const QModelIndex& index) const;
    void KeepCaptionInView(const QModelIndex& index);
    void BeginUpdate();
    void EndUpdate();

    bool FFastLoad = false;
    TImageList FShellIcons;
    std::array<std::string, 26> FDriveDirs;
    std::vector<std::string> FSubDirs;   // work list of subdirectory names while a node is read
    std::unordered_set<std::string> FTwinNames;  // upper-case names of FSubDirs that have case twins
    std::int32_t FLastOpenIcon = 0;      // open icon of the remembered icon pair
    std::int32_t FLastIcon = 0;          // normal icon of the remembered icon pair
    bool FReadOnStart = true;
    bool FRootsBuilt = false;            // while false, selection changes are neither kept nor told
    tDirType FDirType = dirTypeOf({dtNormal, dtAll});
    bool FAllowNetwork = true;
    bool FGoBelowRecycleBin = true;

    TTreeNodes* FItems;
    texts::NameCollator FCollator;
    bool FReadonly = false;
    bool FHideSelection = true;
    bool FWindowCreated = false;
    bool FBuildingRoots = false;
    int FUpdateCount = 0;
    int FQuietSelect = 0;          // the control selects on its owner's behalf: nothing is told as a move
    bool FPointerDriven = false;   // a left mouse event is being handled: its release tells the click
    bool FFocusArriving = false;   // the focus is arriving: the view may not choose a node
    QPersistentModelIndex FCaptionToShow;  // shown sideways again once the column has its width
    bool FProbeByLinkCount = false;
    std::unordered_set<const TTreeNode*> FLinkChecks;  // leaves by link count still to be read
    std::deque<TTreeNode*> FLinkCheckOrder;           // the same in probing order; may hold gone ones
    QTimer* FLinkCheckTimer;
    bool FLinkChecksOnScreen = false;  // the window was on screen when the checks last looked
    // The check being read in slices: its node (none: no reading open) and its open search.
    const TTreeNode* FLinkCheckNode = nullptr;
    platform::SubdirectorySearch FLinkCheckSearch;
    platform::NodeSpelling FKnownSpelling;  // TakeSubdirectories: the directory, empty for none
    std::vector<platform::DirEntry> FKnownSubdirectories;
};

// A batch of changes to the nodes: the control is not repainted until the outermost batch ends,
// also when the work inside fails.
class Tdirtree::BatchUpdate {
public:
    explicit BatchUpdate(Tdirtree& tree) : tree_(tree) { tree_.BeginUpdate(); }
    ~BatchUpdate() { tree_.EndUpdate(); }
    BatchUpdate(const BatchUpdate&) = delete;
    BatchUpdate& operator=(const BatchUpdate&) = delete;

private:
    Tdirtree& tree_;
};

// Selections made while one lives are the owner's own (or the control's bookkeeping) and are
// not told as moves.
class Tdirtree::QuietSelect {
public:
    explicit QuietSelect(Tdirtree& tree) : tree_(tree) { ++tree_.FQuietSelect; }
    ~QuietSelect() { --tree_.FQuietSelect; }
    QuietSelect(const QuietSelect&) = delete;
    QuietSelect& operator=(const QuietSelect&) = delete;

private:
    Tdirtree& tree_;
};

}  // namespace dirtree
