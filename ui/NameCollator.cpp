#include "NameCollator.h"
#include "shell/NameText.h"

#include <QCollator>
#include <algorithm>
#include <map>
#include <numeric>

namespace ui {

namespace {

QString decode(const std::string& name)
{
    return shell::nameText(name);
}

// The locale whose collation orders the names: the C and POSIX locales have none of their own
// for anything beyond ASCII, so the program's language, German, stands in for them.
QLocale collationLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C ? QLocale(QLocale::German, QLocale::Germany) : locale;
}

void configure(QCollator& collator)
{
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
}

// The name as ranks of its characters, or empty when a character has no rank.
std::string rankKey(const NameCollator::AsciiOrder& order, const std::string& name)
{
    std::string key(name.size(), '\0');
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 128 || order.rank[c] == 0)
            return {};
        key[i] = static_cast<char>(order.rank[c]);
    }
    return key;
}

NameCollator::AsciiOrder deriveAsciiOrder(const QCollator& collator)
{
    NameCollator::AsciiOrder order;
    std::vector<char> chars;
    for (char c = 0x20; c < 0x7F; ++c)
        chars.push_back(c);
    std::stable_sort(chars.begin(), chars.end(), [&](char a, char b) {
        return collator.compare(QString(QLatin1Char(a)), QString(QLatin1Char(b))) < 0;
    });
    unsigned char rank = 1;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && collator.compare(QString(QLatin1Char(chars[i - 1])), QString(QLatin1Char(chars[i]))) != 0)
            ++rank;
        order.rank[static_cast<unsigned char>(chars[i])] = rank;
    }

    // The ranks hold only if the collator has no contractions or ignorables among these characters:
    // every string of one or two of them must sort by its ranks exactly as the collator sorts it.
    // Produced in rank order, each string must collate equal to the one before it when their
    // ranks are equal and after it otherwise; the collator's order being transitive, that holds
    // for every pair once it holds for neighbours.
    std::vector<std::vector<QChar>> byRank(rank + 1u);
    for (char c : chars)
        byRank[order.rank[static_cast<unsigned char>(c)]].push_back(QLatin1Char(c));
    struct Probe {
        QChar text[2];
        int length = 0;
        int key = 0;  // the ranks, the second 0 for a single character: byte order of the rank keys
    };
    Probe previous;
    bool holds = true;
    const auto next = [&](const Probe& probe) {
        if (previous.length > 0) {
            const int byCollator =
                collator.compare(QStringView(previous.text, previous.length), QStringView(probe.text, probe.length));
            holds = holds && (previous.key == probe.key ? byCollator == 0 : byCollator < 0);
        }
        previous = probe;
    };
    for (unsigned first = 1; first <= rank && holds; ++first) {
        for (QChar a : byRank[first])
            next({{a, QChar()}, 1, static_cast<int>(first << 8)});
        for (unsigned second = 1; second <= rank && holds; ++second)
            for (QChar a : byRank[first])
                for (QChar b : byRank[second])
                    next({{a, b}, 2, static_cast<int>(first << 8 | second)});
    }
    if (!holds)
        return {};
    order.usable = true;
    return order;
}

// The ASCII order of a locale, derived from `collator` on the first call that passes one;
// nullptr when it does not hold, or when it has not been derived yet and no collator is given.
const NameCollator::AsciiOrder* asciiOrderFor(const QLocale& locale, const QCollator* collator)
{
    static std::map<QString, NameCollator::AsciiOrder> cache;
    auto it = cache.find(locale.name());
    if (it == cache.end()) {
        if (!collator)
            return nullptr;
        it = cache.emplace(locale.name(), deriveAsciiOrder(*collator)).first;
    }
    return it->second.usable ? &it->second : nullptr;
}

// From this many names on, a sort derives the ASCII order (about ten thousand comparisons) to
// sort by byte keys; a shorter list is sorted by the collator in fewer comparisons than that.
constexpr std::size_t kKeyedSortFrom = 1000;

}  // namespace

NameCollator::NameCollator(const QLocale& locale) : locale_(collationLocale(locale))
{
    ascii_ = asciiOrderFor(locale_, nullptr);
}

NameCollator::~NameCollator() = default;

NameCollator::NameCollator(const NameCollator& other) : NameCollator(other.locale_) {}

NameCollator& NameCollator::operator=(const NameCollator& other)
{
    if (this != &other) {
        NameCollator copy(other.locale_);
        locale_ = copy.locale_;
        collator_ = std::move(copy.collator_);
        ascii_ = copy.ascii_;
    }
    return *this;
}

int NameCollator::compare(const std::string& a, const std::string& b, const QString* da, const QString* db) const
{
    if (ascii_) {
        const std::string ka = rankKey(*ascii_, a), kb = rankKey(*ascii_, b);
        if ((!ka.empty() || a.empty()) && (!kb.empty() || b.empty()))
            return ka.compare(kb);
    }
    return collator().compare(da ? *da : decode(a), db ? *db : decode(b));
}

const QCollator& NameCollator::collator() const
{
    // Opened at the first comparison that needs it: at start, often none does.
    if (!collator_) {
        collator_ = std::make_unique<QCollator>(locale_);
        configure(*collator_);
    }
    return *collator_;
}

bool NameCollator::less(const std::string& a, const std::string& b) const
{
    const int c = compare(a, b, nullptr, nullptr);
    return c != 0 ? c < 0 : a < b;
}

void NameCollator::sort(std::vector<std::string>& names) const
{
    const std::vector<std::size_t> order = sortedOrder(names);
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(names[i]));
    names = std::move(sorted);
}

std::vector<std::size_t> NameCollator::sortedOrder(const std::vector<std::string>& names) const
{
    if (!ascii_ && names.size() >= kKeyedSortFrom)
        ascii_ = asciiOrderFor(locale_, &collator());
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);

    // Keys compared as bytes where every name has one; otherwise the collator decides the pairs
    // that the ASCII ranks cannot.
    std::vector<std::string> keys;
    keys.reserve(names.size());
    bool allKeyed = true;
    for (const std::string& n : names) {
        keys.push_back(ascii_ ? rankKey(*ascii_, n) : std::string());
        allKeyed = allKeyed && (!keys.back().empty() || n.empty());
    }
    if (allKeyed) {
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            const int c = keys[x].compare(keys[y]);
            return c != 0 ? c < 0 : names[x] < names[y];
        });
    } else {
        std::vector<QString> decoded;
        decoded.reserve(names.size());
        for (const std::string& n : names)
            decoded.push_back(decode(n));
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            int c;
            if (!keys[x].empty() && !keys[y].empty())
                c = keys[x].compare(keys[y]);
            else
                c = collator().compare(decoded[x], decoded[y]);
            return c != 0 ? c < 0 : names[x] < names[y];
        });
    }
    return order;
}

}  // namespace ui
