/*
 * Turns a typed date with an optional time into one double. readDateTime leads a Scanner from left
 * to right through three numbers and two separators, sorts the numbers into year, month and day by
 * the conventions, then reads as much of the time as is there. A missing number or an impossible
 * date or time ends in fail(), which throws, so a returned value has passed both platform checks.
 */
#include "DateTimeReader.h"

#include "platform/DateTimeValue.h"
#include "ui/Exceptions.h"

#include <optional>

namespace zeit {

namespace {

// A cursor over the text that never reads past its end.
class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    void skipBlanks()
    {
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    // Blanks, then the separator; false (and nothing consumed but blanks) when another character follows.
    bool separator(char c)
    {
        // Blanks go first, so a blank can never match as the separator itself: the conventions
        // need visible characters.
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Blanks, then at least one digit, read while the value so far is below 1000.
    std::optional<int> number()
    {
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9')
            return std::nullopt;
        int value = 0;
        // The bound is tested before each digit: 1997 grows 1, 19, 199, 1997 and stops. No result
        // exceeds 9999, so the int cannot overflow.
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && value < 1000)
            value = value * 10 + (text_[pos_++] - '0');
        return value;
    }

private:
    // A reference, not a copy: the text must outlive the scanner.
    const std::string& text_;
    std::size_t pos_ = 0;
};

[[noreturn]] void fail(const std::string& text)
{
    throw ui::EConvertError("'" + text + "' ist kein gültiges Datum und Zeit");
}

}  // namespace

double readDateTime(const std::string& text, const DateTimeConventions& conventions)
{
    Scanner s(text);
    std::optional<int> n[3];
    n[0] = s.number();
    if (!n[0] || !s.separator(conventions.dateSeparator))
        fail(text);
    n[1] = s.number();
    if (!n[1] || !s.separator(conventions.dateSeparator))
        fail(text);
    n[2] = s.number();
    if (!n[2])
        fail(text);
    int year = 0, month = 0, day = 0;
    switch (conventions.order) {
    case DateOrder::DayMonthYear: day = *n[0]; month = *n[1]; year = *n[2]; break;
    case DateOrder::YearMonthDay: year = *n[0]; month = *n[1]; day = *n[2]; break;
    case DateOrder::MonthDayYear: month = *n[0]; day = *n[1]; year = *n[2]; break;
    }
    if (!platform::isValidDate(year, month, day))
        fail(text);

    int hour = 0, minute = 0, second = 0;
    s.skipBlanks();
    // A date alone means midnight. Minutes and seconds may be left out together with their
    // separator: "15.6.1997 14" gives 14:00:00, but "15.6.1997 14:" fails, because a separator
    // once read demands a number.
    if (!s.atEnd()) {
        const std::optional<int> h = s.number();
        if (!h)
            fail(text);
        hour = *h;
        if (s.separator(conventions.timeSeparator)) {
            const std::optional<int> m = s.number();
            if (!m)
                fail(text);
            minute = *m;
            if (s.separator(conventions.timeSeparator)) {
                const std::optional<int> sec = s.number();
                if (!sec)
                    fail(text);
                second = *sec;
            }
        }
    }
    if (!platform::isValidTimeOfDay(hour, minute, second))
        fail(text);
    return platform::dateTimeValueOf({year, month, day, hour, minute, second, 0});
}

}  // namespace zeit
