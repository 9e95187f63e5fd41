#include "NameCollator.h"

#include <QCollator>
#include <QFile>
#include <algorithm>
#include <numeric>

namespace ui {

namespace {

bool isAscii(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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
    return QFile::decodeName(QByteArray::fromRawData(name.data(), static_cast<qsizetype>(name.size())))
        .toCaseFolded()
        .toUtf8()
        .toStdString();
}

bool isPlainLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C;
}

}  // namespace

NameCollator::NameCollator(const QLocale& locale) : locale_(locale), plain_(isPlainLocale(locale))
{
    if (!plain_) {
        collator_ = std::make_unique<QCollator>(locale);
        collator_->setCaseSensitivity(Qt::CaseInsensitive);
        collator_->setNumericMode(false);
    }
}

NameCollator::~NameCollator() = default;

NameCollator::NameCollator(const NameCollator& other) : NameCollator(other.locale_) {}

NameCollator& NameCollator::operator=(const NameCollator& other)
{
    if (this != &other) {
        locale_ = other.locale_;
        plain_ = other.plain_;
        collator_.reset();
        if (!plain_) {
            collator_ = std::make_unique<QCollator>(locale_);
            collator_->setCaseSensitivity(Qt::CaseInsensitive);
        }
    }
    return *this;
}

bool NameCollator::less(const std::string& a, const std::string& b) const
{
    int c = 0;
    if (plain_) {
        c = foldedKey(a).compare(foldedKey(b));
    } else {
        c = collator_->compare(QFile::decodeName(QByteArray::fromStdString(a)),
                               QFile::decodeName(QByteArray::fromStdString(b)));
    }
    return c != 0 ? c < 0 : a < b;
}

void NameCollator::sort(std::vector<std::string>& names) const
{
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    if (plain_) {
        std::vector<std::string> keys;
        keys.reserve(names.size());
        for (const std::string& n : names)
            keys.push_back(foldedKey(n));
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            const int c = keys[x].compare(keys[y]);
            return c != 0 ? c < 0 : names[x] < names[y];
        });
    } else {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(names.size());
        for (const std::string& n : names)
            keys.push_back(collator_->sortKey(QFile::decodeName(QByteArray::fromStdString(n))));
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            const int c = keys[x].compare(keys[y]);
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
