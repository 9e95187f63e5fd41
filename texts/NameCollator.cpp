#include "NameCollator.h"
#include "NameText.h"

#include <QCollator>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>

namespace texts {

namespace {

QString decode(std::string_view name)
{
    return texts::nameText(name);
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
        if (order.rank[c] == 0)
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
    NameSortKeys keys(*this);
    std::size_t bytes = 0;
    for (const std::string& n : names)
        bytes += n.size();
    keys.reserve(names.size(), bytes);
    for (const std::string& n : names)
        keys.add(n);
    const std::vector<std::uint32_t> order =
        keys.sortedOrder([&](std::uint32_t i) { return std::string_view(names[i]); });
    return {order.begin(), order.end()};
}

const NameCollator::AsciiOrder* NameCollator::asciiOrderNow() const
{
    if (!ascii_)
        ascii_ = asciiOrderFor(locale_, &collator());
    return ascii_;
}

NameSortKeys::NameSortKeys(const NameCollator& collator) : collator_(collator), ascii_(collator.ascii_) {}

NameSortKeys::~NameSortKeys() = default;

void NameSortKeys::reserve(std::size_t names, std::size_t bytes)
{
    keys_.reserve(names);
    ranks_.reserve(bytes + names);
}

bool NameSortKeys::appendRanks(std::string_view name, Key& key)
{
    // Offsets are 32 bits: names past 4 GiB of keys go to the collator instead.
    const std::size_t at = ranks_.size();
    if (at + name.size() + 1 > std::numeric_limits<std::uint32_t>::max())
        return false;
    ranks_.append(name.size() + 1, '\0');
    unsigned char* out = reinterpret_cast<unsigned char*>(ranks_.data() + at);
    const unsigned char* rank = ascii_->rank;
    const char* in = name.data();
    unsigned char lowest = 0xFF;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char r = rank[static_cast<unsigned char>(in[i])];
        out[i] = r;
        lowest = r < lowest ? r : lowest;
    }
    if (lowest == 0) {
        ranks_.resize(at);
        return false;
    }
    key = {static_cast<std::uint32_t>(at), 1};
    return true;
}

void NameSortKeys::add(std::string_view name)
{
    // A long list is worth working out the ranks for; the names before they were had are keyed
    // when the list is sorted.
    if (!ascii_ && !askedForRanks_ && keys_.size() + 1 >= kKeyedSortFrom) {
        askedForRanks_ = true;
        ascii_ = collator_.asciiOrderNow();
        rankedFrom_ = static_cast<std::uint32_t>(keys_.size());
    }
    Key key{0, 0};
    if (ascii_)
        appendRanks(name, key);
    keys_.push_back(key);
}

const NameSortKeys::CollatorKey& NameSortKeys::collatorKey(std::uint32_t index,
                                                           const std::function<std::string_view(std::uint32_t)>& nameAt)
{
    std::int32_t& slot = collatorSlot_[index];
    if (slot < 0) {
        slot = static_cast<std::int32_t>(collatorKeys_.size());
#ifdef Q_OS_WIN
        collatorKeys_.push_back(decode(nameAt(index)));
#else
        collatorKeys_.push_back(collator_.collator().sortKey(decode(nameAt(index))));
#endif
    }
    return collatorKeys_[static_cast<std::size_t>(slot)];
}

int NameSortKeys::compareCollatorKeys(const CollatorKey& a, const CollatorKey& b) const
{
#ifdef Q_OS_WIN
    return collator_.collator().compare(a, b);
#else
    return a.compare(b);
#endif
}

std::vector<std::uint32_t> NameSortKeys::sortedOrder(const std::function<std::string_view(std::uint32_t)>& nameAt)
{
    if (ascii_)
        for (std::uint32_t i = 0; i < rankedFrom_; ++i)
            appendRanks(nameAt(i), keys_[i]);
    rankedFrom_ = 0;
    std::vector<std::uint32_t> order(keys_.size());
    std::iota(order.begin(), order.end(), 0u);
    const bool allRanked = std::all_of(keys_.begin(), keys_.end(), [](const Key& k) { return k.ranked != 0; });
    const char* ranks = ranks_.data();
    const Key* keys = keys_.data();
    if (allRanked) {
        // Each item carries its key's offset beside its index, so a comparison goes straight to
        // the two keys.
        std::vector<std::uint64_t> items(keys_.size());
        for (std::uint32_t i = 0; i < items.size(); ++i)
            items[i] = static_cast<std::uint64_t>(keys[i].offset) << 32 | i;
        std::sort(items.begin(), items.end(), [&](std::uint64_t x, std::uint64_t y) {
            const int c = std::strcmp(ranks + (x >> 32), ranks + (y >> 32));
            return c != 0 ? c < 0 : nameAt(static_cast<std::uint32_t>(x)) < nameAt(static_cast<std::uint32_t>(y));
        });
        for (std::size_t i = 0; i < items.size(); ++i)
            order[i] = static_cast<std::uint32_t>(items[i]);
    } else {
        // The collator's key for every name that meets one the ranks cannot key.
        // Room for all of them, so a key taken stays where it is while another one is made.
        collatorSlot_.assign(keys_.size(), -1);
        collatorKeys_.reserve(keys_.size());
        std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
            int c;
            if (keys[x].ranked && keys[y].ranked)
                c = std::strcmp(ranks + keys[x].offset, ranks + keys[y].offset);
            else
                c = compareCollatorKeys(collatorKey(x, nameAt), collatorKey(y, nameAt));
            return c != 0 ? c < 0 : nameAt(x) < nameAt(y);
        });
    }
    return order;
}

}  // namespace texts
