#include "ui/NameCollator.h"

#include <QCollator>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// Random names from letters of both cases, digits, punctuation, blanks and German letters.
std::vector<std::string> randomNames(std::mt19937& rng, int count, bool withUmlauts)
{
    static const std::vector<std::string> pieces = {"a", "A", "b", "B", "z", "Z", "0", "9", " ", "-", "_", ".", "~",
                                                    "(", "!", "e", "E", "ss", "o", "O"};
    static const std::vector<std::string> umlauts = {"\xc3\xa4", "\xc3\x84", "\xc3\xb6", "\xc3\x96", "\xc3\x9f",
                                                     "\xc3\xa9"};
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string n;
        const int length = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < length; ++k) {
            if (withUmlauts && rng() % 5 == 0)
                n += umlauts[rng() % umlauts.size()];
            else
                n += pieces[rng() % pieces.size()];
        }
        names.push_back(n);
    }
    return names;
}

}  // namespace

// The fast paths must order exactly as the locale's collator does, ties broken by bytes.
TEST(NameCollator, SortsAsTheLocaleCollatesWithoutRegardToCase)
{
    std::mt19937 rng(20261220);
    for (const char* localeName : {"de_DE", "en_US", "sv_SE", "cs_CZ"}) {
        const QLocale locale{QString::fromLatin1(localeName)};
        QCollator reference(locale);
        reference.setCaseSensitivity(Qt::CaseInsensitive);
        const ui::NameCollator collator(locale);
        for (bool umlauts : {false, true}) {
            std::vector<std::string> names = randomNames(rng, 600, umlauts);
            std::vector<std::string> expected = names;
            std::sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
                const int c = reference.compare(QFile::decodeName(QByteArray::fromStdString(a)),
                                                QFile::decodeName(QByteArray::fromStdString(b)));
                return c != 0 ? c < 0 : a < b;
            });
            collator.sort(names);
            EXPECT_EQ(names, expected) << localeName << (umlauts ? " with umlauts" : "");
            for (std::size_t i = 1; i < expected.size(); ++i)
                EXPECT_FALSE(collator.less(expected[i], expected[i - 1])) << localeName << " " << expected[i];
        }
    }
}

TEST(NameCollator, PlainLocaleFoldsCase)
{
    const ui::NameCollator collator(QLocale::c());
    std::vector<std::string> names = {"beta", "GAMMA", "Alpha", "alpha", "_x", "\xc3\x84pfel", "Zeta"};
    collator.sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"_x", "Alpha", "alpha", "beta", "GAMMA", "Zeta", "\xc3\x84pfel"}));
}
