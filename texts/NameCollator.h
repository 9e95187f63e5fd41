#pragma once
// Orders file names as the locale collates them, without regard to case; in the C and POSIX
// locales as German, the program's language.

#include <QLocale>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QCollator;
class QCollatorSortKey;

namespace texts {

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
        unsigned char rank[256] = {};  // by byte; 0: not printable ASCII, such names go to the collator
        bool usable = false;
    };

private:
    friend class NameSortKeys;
    int compare(const std::string& a, const std::string& b, const QString* da, const QString* db) const;
    // The ASCII order, worked out now if it was not yet; nullptr where it does not hold.
    const AsciiOrder* asciiOrderNow() const;

    QLocale locale_;
    const QCollator& collator() const;

    mutable std::unique_ptr<QCollator> collator_;
    mutable const AsciiOrder* ascii_ = nullptr;  // once a long list has needed it
};

// The sort keys of many names, each made once, as its name is added, and the names' sorted order
// from them. A name of printable ASCII characters is keyed by their ranks, compared as bytes; any
// other name by the collator's own key, made when a comparison first needs it.
class NameSortKeys {
public:
    explicit NameSortKeys(const NameCollator& collator);
    ~NameSortKeys();
    NameSortKeys(const NameSortKeys&) = delete;
    NameSortKeys& operator=(const NameSortKeys&) = delete;

    // Room for `names` names of `bytes` bytes together, so adding them moves nothing.
    void reserve(std::size_t names, std::size_t bytes);
    // Keys the next name; the first one added is index 0.
    void add(std::string_view name);
    std::size_t size() const { return keys_.size(); }
    // The indexes of the added names in sorted order, names that collate equal in byte order.
    // `nameAt(i)` gives name i back, for equal keys and for the names the ranks cannot key.
    std::vector<std::uint32_t> sortedOrder(const std::function<std::string_view(std::uint32_t)>& nameAt);

private:
    struct Key {
        std::uint32_t offset;  // in ranks_, where the rank key begins, NUL-terminated
        std::uint32_t ranked;  // 0: no rank key (yet)
    };
    // Appends the rank key of `name` and points `key` at it; false, appending nothing, for a name
    // the ranks cannot key.
    bool appendRanks(std::string_view name, Key& key);
#ifdef Q_OS_WIN
    // Qt on Windows compares its sort keys as UTF-16 text, not as the bytes Windows made them of,
    // so there the decoded name stands for the key and the collator compares each pair.
    using CollatorKey = QString;
#else
    using CollatorKey = QCollatorSortKey;
#endif
    const CollatorKey& collatorKey(std::uint32_t index, const std::function<std::string_view(std::uint32_t)>& nameAt);
    int compareCollatorKeys(const CollatorKey& a, const CollatorKey& b) const;

    const NameCollator& collator_;
    const NameCollator::AsciiOrder* ascii_;
    std::string ranks_;
    std::vector<Key> keys_;
    bool askedForRanks_ = false;
    std::uint32_t rankedFrom_ = 0;  // names before this one were added before the ranks were had
    std::vector<std::int32_t> collatorSlot_;  // per name, -1 until its collator key is made
    std::vector<CollatorKey> collatorKeys_;
};

}  // namespace texts
