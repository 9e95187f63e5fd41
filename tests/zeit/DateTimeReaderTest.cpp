/*
 * These tests check the reader that turns a date and time text into one number: whole days counted
 * from 30.12.1899, with the time of day as the fraction. A table fixes which texts read and to
 * what value, another which ones throw the conversion error, and a run over random texts checks
 * that nothing else can come out.
 */
#include "ui/Exceptions.h"
#include "zeit/DateTimeReader.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using zeit::readDateTime;

namespace {

// Builds the expected number from a day count and a clock time: 14:30:25 is 52225 seconds, or
// 52225000 of the day's 86400000 milliseconds, about 0.604456.
double at(int days, int h, int m, int s)
{
    return days + (h * 3600000.0 + m * 60000.0 + s * 1000.0) / 86400000.0;
}

}  // namespace

TEST(DateTimeReader, ReadsTheComposedTextByItsRules)
{
    struct Case {
        const char* text;
        double value;
    };
    // A sign after a digit keeps the number read so far and drops all that follows. "1+:30:25" is
    // therefore 01:00:00, without its minutes and seconds, and "14:3+:25" is 14:03:00.
    const Case cases[] = {
        {"15.6.1997 14:30:25", at(35596, 14, 30, 25)},
        {"15.6.1997 00:00:00", 35596},
        {"15.6.1997  9:30:25", at(35596, 9, 30, 25)},   // blank and 9
        {"15.6.1997 9 :30:25", at(35596, 9, 30, 25)},   // 9 and blank
        {"15.6.1997 1+:30:25", at(35596, 1, 0, 0)},     // a sign ends the time there
        {"15.6.1997 14:3+:25", at(35596, 14, 3, 0)},
        {"15.6.1997 14:30:4+", at(35596, 14, 30, 4)},
        {"15.6.1997 14", at(35596, 14, 0, 0)},
        {"15.6.1997", 35596},
        {" 15 . 6 . 1997 ", 35596},
        {"30.12.1899 00:00:00", 0},
        {"29.2.2000 12:00:00", at(36585, 12, 0, 0)},
        {"1.1.1 00:00:00", -693593},
        {"31.12.9999 23:59:59", at(2958465, 23, 59, 59)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(readDateTime(c.text), c.value, 1e-9) << c.text;
    // A literal value, so that an error in the helper above cannot hide the same error in the
    // reader.
    EXPECT_NEAR(readDateTime("15.6.1997 14:30:25"), 35596.604456, 1e-6);
}

TEST(DateTimeReader, TextsThatDoNotReadGiveTheConversionError)
{
    // A sign in front of the digit is an error, unlike one after it, and so is a part that is
    // wholly blank. 1900 was not a leap year, so its 29 February is refused.
    for (const char* text : {"15.6.1997   :30:25", "15.6.1997 25:00:00", "15.6.1997 14:60:00", "15.6.1997 14:30:60",
                             "15.6.1997 +1:30:25", "15.6.1997 -1:30:25", "15.6.1997 14:  :25", "15.6.1997 14:30:  ",
                             "31.4.1997 10:00:00", "29.2.1997 10:00:00", "29.2.1900 10:00:00", "0.1.1997", "1.13.1997",
                             "1.1.0", "", "   ", "15.6", "15/6/1997", "x15.6.1997"}) {
        try {
            readDateTime(text);
            ADD_FAILURE() << "read: " << text;
        } catch (const ui::EConvertError& e) {
            // The message quotes the text exactly as given, even when it is empty or blank.
            EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' ist kein gültiges Datum und Zeit");
        }
    }
}

TEST(DateTimeReader, OtherConventionsOrderTheDate)
{
    // The braces hold the date separator, the time separator and the order of the date's parts.
    EXPECT_NEAR(readDateTime("1997-6-15 14:30:25", {'-', ':', zeit::DateOrder::YearMonthDay}), at(35596, 14, 30, 25), 1e-9);
    EXPECT_NEAR(readDateTime("6/15/1997", {'/', ':', zeit::DateOrder::MonthDayYear}), 35596, 1e-9);
}

// Whatever the edits hold, the reader gives a value or the conversion error, and never reads
// past its text.
TEST(DateTimeReader, NeverCrashesOnArbitraryText)
{
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937 rng(4711);
    // The bytes above ASCII are drawn one at a time, so the texts also contain broken UTF-8.
    const std::string alphabet = "0123456789 .:+-_aZ\xc3\xa4\xff\t9";
    int read = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const int length = static_cast<int>(rng() % 24);
        for (int k = 0; k < length; ++k)
            text.push_back(alphabet[rng() % alphabet.size()]);
        // substr throws when its start lies past the end, so the starts are capped at the text's
        // length. A text of one character then gives empty minutes and seconds.
        if (i % 2 == 0) {
            // Half of them shaped like the composed text, with arbitrary edit contents.
            text = std::to_string(rng() % 40) + "." + std::to_string(rng() % 15) + "." + std::to_string(rng() % 3000) +
                   " " + text.substr(0, 2) + ":" + text.substr(std::min<std::size_t>(2, text.size()), 2) + ":" +
                   text.substr(std::min<std::size_t>(4, text.size()), 2);
        }
        // Only the conversion error is caught; any other exception ends the test as a failure.
        try {
            const double v = readDateTime(text);
            EXPECT_TRUE(std::isfinite(v)) << text;
            ++read;
        } catch (const ui::EConvertError&) {
        }
    }
    // Without this the test would also pass if the reader refused every text.
    EXPECT_GT(read, 0);
}
