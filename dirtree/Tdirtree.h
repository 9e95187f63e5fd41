#pragma once
// The directory tree control: drives and directories with the shell's captions and icons.

#include <QTreeView>
#include <cstdint>
#include <initializer_list>
#include <string>

// Attributes a directory may carry to be listed.
enum tdirattr { dtReadonly, dtHidden, dtSystem, dtArchive, dtNormal, dtAll };

// A set of tdirattr; bit n is the member of ordinal n.
using tDirType = std::uint8_t;

constexpr tDirType dirTypeOf(std::initializer_list<tdirattr> members)
{
    tDirType set = 0;
    for (tdirattr m : members)
        set = static_cast<tDirType>(set | (1u << m));
    return set;
}

class Tdirtree : public QTreeView {
    Q_OBJECT
public:
    explicit Tdirtree(QWidget* parent = nullptr);

    // The selected directory in node path form, "?" while nothing is selected.
    std::string GetDirectory() const;
    void SetDirectory(const std::string& value);

    bool ReadOnStart() const { return FReadOnStart; }
    void setReadOnStart(bool on) { FReadOnStart = on; }
    bool FastLoad() const { return FFastLoad; }
    void setFastLoad(bool on) { FFastLoad = on; }
    tDirType DirType() const { return FDirType; }
    void SetDirType(tDirType value) { FDirType = value; }
    bool AllowNetwork() const { return FAllowNetwork; }
    void SetAllowNetwork(bool on) { FAllowNetwork = on; }
    bool GoBelowRecycleBin() const { return FGoBelowRecycleBin; }
    void SetGoBelowRecycleBin(bool on) { FGoBelowRecycleBin = on; }

signals:
    // A click anywhere in the control: on a node, on empty space or on an expand button.
    void treeClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool FFastLoad = false;
    bool FReadOnStart = true;
    tDirType FDirType = dirTypeOf({dtNormal, dtAll});
    bool FAllowNetwork = true;
    bool FGoBelowRecycleBin = true;
};
