#pragma once
// Orders file names as the locale collates them, without regard to case; in the C and POSIX
// locales as German, the program's language.

#include <QLocale>
#include <memory>
#include <string>
#include <vector>

class QCollator;

namespace ui {

class NameCollator {
public:
    // The system's locale by default; tests pass their own.
    explicit NameCollator(const QLocale& locale = QLocale::system());
    ~NameCollator();
    NameCollator(const NameCollator& other);
    NameCollator& operator=(const NameCollator& other);

    // Sorts byte names in place; names that collate equal keep byte order, so the result is stable.
    void sort(std::vector<std::string>& names) const;
    // The positions of the names in sorted order, so that values kept beside them can follow.
    std::vector<std::size_t> sortedOrder(const std::vector<std::string>& names) const;
    // True when a sorts before b.
    bool less(const std::string& a, const std::string& b) const;
    // The locale whose collation is used: German for C and POSIX.
    const QLocale& locale() const { return locale_; }

    // The collation order of the printable ASCII characters, taken from the collator itself and
    // checked against it on every string of one or two such characters; used only when that
    // check holds, and worked out only when a long list is sorted.
    struct AsciiOrder {
        unsigned char rank[128] = {};  // 0: not printable, such names go to the collator
        bool usable = false;
    };

private:
    int compare(const std::string& a, const std::string& b, const QString* da, const QString* db) const;

    QLocale locale_;
    const QCollator& collator() const;

    mutable std::unique_ptr<QCollator> collator_;
    mutable const AsciiOrder* ascii_ = nullptr;  // once a long list has needed it
};

}  // namespace ui
