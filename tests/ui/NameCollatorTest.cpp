#include "texts/NameCollator.h"
#include "texts/NameText.h"

#include <QCollator>
#include <algorithm>
#include <iterator>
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

// The fast paths must order exactly as the locale's collator does, ties broken by bytes; the C
// and POSIX locales as a German collator does.
TEST(NameCollator, SortsAsTheLocaleCollatesWithoutRegardToCase)
{
    std::mt19937 rng(20261220);
    const std::pair<const char*, const char*> locales[] = {
        {"de_DE", "de_DE"}, {"en_US", "en_US"}, {"sv_SE", "sv_SE"}, {"cs_CZ", "cs_CZ"}, {"C", "de_DE"}, {"POSIX", "de_DE"}};
    for (const auto& [localeName, collatedAs] : locales) {
        QCollator reference{QLocale(QString::fromLatin1(collatedAs))};
        reference.setCaseSensitivity(Qt::CaseInsensitive);
        const texts::NameCollator collator{QLocale(QString::fromLatin1(localeName))};
        for (bool umlauts : {false, true}) {
            // Long enough for the sort by ASCII ranks, which only long lists use.
            std::vector<std::string> names = randomNames(rng, 1500, umlauts);
            std::vector<std::string> expected = names;
            std::sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
                const int c = reference.compare(texts::nameText(a),
                                                texts::nameText(b));
                return c != 0 ? c < 0 : a < b;
            });
            collator.sort(names);
            EXPECT_EQ(names, expected) << localeName << (umlauts ? " with umlauts" : "");
            for (std::size_t i = 1; i < expected.size(); ++i)
                EXPECT_FALSE(collator.less(expected[i], expected[i - 1])) << localeName << " " << expected[i];
        }
    }
}

TEST(NameCollator, CAndPosixLocalesCollateAsGerman)
{
    for (const QLocale& locale : {QLocale::c(), QLocale(QStringLiteral("POSIX"))}) {
        SCOPED_TRACE(locale.name().toStdString());
        const texts::NameCollator collator(locale);
        std::vector<std::string> names = {"Zebra", "beta", "\xc3\x84pfel", "_x", "9", "Alpha", "alpha", "0", "apfel",
                                          "\xc3\xa4rger", "Ast"};
        collator.sort(names);
        // Punctuation before digits before letters; an umlaut among its plain letter.
        EXPECT_EQ(names, (std::vector<std::string>{"_x", "0", "9", "Alpha", "alpha", "apfel", "\xc3\x84pfel",
                                                   "\xc3\xa4rger", "Ast", "beta", "Zebra"}));
    }
}

// The ASCII ranks are used only where they were found to hold: a locale with a contraction of
// two ASCII letters (Czech "ch", after "h") still sorts such names as its collator does, in a
// short list and in one long enough for the ranks.
TEST(NameCollator, ContractionsOfAsciiLettersAreCollatedByTheLocale)
{
    const texts::NameCollator collator{QLocale(QStringLiteral("cs_CZ"))};
    const std::vector<std::string> words = {"chata", "hrad", "cesta", "ihned", "CHyba"};
    const std::vector<std::string> expected = {"cesta", "hrad", "chata", "CHyba", "ihned"};
    for (int fillers : {0, 1200}) {
        std::vector<std::string> names = words;
        for (int i = 0; i < fillers; ++i)
            names.push_back("datei" + std::to_string(i));
        collator.sort(names);
        std::vector<std::string> sortedWords;
        std::copy_if(names.begin(), names.end(), std::back_inserter(sortedWords),
                     [](const std::string& n) { return n.rfind("datei", 0) != 0; });
        EXPECT_EQ(sortedWords, expected) << fillers << " other names";
        EXPECT_TRUE(collator.less("hrad", "chata"));
    }
}
