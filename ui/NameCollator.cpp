#include "NameCollator.h"

#include <QCollator>
#include <QFile>
#include <algorithm>
#include <map>
#include <numeric>

namespace ui {

namespace {

bool isAscii(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QString decode(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromRawData(name.data(), static_cast<qsizetype>(name.size())));
}

// Key of the C locale: code points after case folding, as UTF-8 bytes (whose order is code point order).
std::string foldedKey(const std::string& name)
{
    if (isAscii(name)) {
        std::string key = name;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return key;
    }
    return decode(name).toCaseFolded().toUtf8().toStdString();
}

bool isPlainLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C;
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
    std::vector<std::string> strings;
    for (char a : chars) {
        strings.emplace_back(1, a);
        for (char b : chars)
            strings.push_back(std::string{a, b});
    }
    std::vector<QString> decoded;
    decoded.reserve(strings.size());
    for (const std::string& s : strings)
        decoded.push_back(QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())));
    std::vector<std::size_t> byCollator(strings.size());
    std::iota(byCollator.begin(), byCollator.end(), 0);
    std::stable_sort(byCollator.begin(), byCollator.end(),
                     [&](std::size_t x, std::size_t y) { return collator.compare(decoded[x], decoded[y]) < 0; });
    for (std::size_t i = 1; i < byCollator.size(); ++i) {
        const std::size_t x = byCollator[i - 1], y = byCollator[i];
        const int byRank = rankKey(order, strings[x]).compare(rankKey(order, strings[y]));
        const int byIcu = collator.compare(decoded[x], decoded[y]);
        if (byRank > 0 || (byRank == 0) != (byIcu == 0))
            return {};
    }
    order.usable = true;
    return order;
}

const NameCollator::AsciiOrder* asciiOrderFor(const QLocale& locale, const QCollator& collator)
{
    static std::map<QString, NameCollator::AsciiOrder> cache;
    auto it = cache.find(locale.name());
    if (it == cache.end())
        it = cache.emplace(locale.name(), deriveAsciiOrder(collator)).first;
    return it->second.usable ? &it->second : nullptr;
}

}  // namespace

NameCollator::NameCollator(const QLocale& locale) : locale_(locale), plain_(isPlainLocale(locale))
{
    if (!plain_) {
        collator_ = std::make_unique<QCollator>(locale);
        configure(*collator_);
        ascii_ = asciiOrderFor(locale_, *collator_);
    }
}

NameCollator::~NameCollator() = default;

NameCollator::NameCollator(const NameCollator& other) : NameCollator(other.locale_) {}

NameCollator& NameCollator::operator=(const NameCollator& other)
{
    if (this != &other) {
        NameCollator copy(other.locale_);
        locale_ = copy.locale_;
        plain_ = copy.plain_;
        collator_ = std::move(copy.collator_);
        ascii_ = copy.ascii_;
    }
    return *this;
}

int NameCollator::compare(const std::string& a, const std::string& b, const QString* da, const QString* db) const
{
    if (plain_)
        return foldedKey(a).compare(foldedKey(b));
    if (ascii_) {
        const std::string ka = rankKey(*ascii_, a), kb = rankKey(*ascii_, b);
        if ((!ka.empty() || a.empty()) && (!kb.empty() || b.empty()))
            return ka.compare(kb);
    }
    return collator_->compare(da ? *da : decode(a), db ? *db : decode(b));
}

bool NameCollator::less(const std::string& a, const std::string& b) const
{
    const int c = compare(a, b, nullptr, nullptr);
    return c != 0 ? c < 0 : a < b;
}

void NameCollator::sort(std::vector<std::string>& names) const
{
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);

    // Keys compared as bytes where every name has one; otherwise the collator decides the pairs
    // that the ASCII ranks cannot.
    std::vector<std::string> keys;
    keys.reserve(names.size());
    bool allKeyed = true;
    for (const std::string& n : names) {
        if (plain_) {
            keys.push_back(foldedKey(n));
        } else {
            keys.push_back(ascii_ ? rankKey(*ascii_, n) : std::string());
            allKeyed = allKeyed && (!keys.back().empty() || n.empty());
        }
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
                c = collator_->compare(decoded[x], decoded[y]);
            return c != 0 ? c < 0 : names[x] < names[y];
        });
    }
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(names[i]));
    names = std::move(sorted);
}

}  // namespace ui
