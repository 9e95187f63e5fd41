#include "DateTimeReader.h"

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
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && value < 1000)
            value = value * 10 + (text_[pos_++] - '0');
        return value;
    }

private:
    const std::string& text_;
    std::size_t pos_ = 0;
};

[[noreturn]] void fail(const std::string& text)
{
    throw ui::EConvertError("'" + text + "' ist kein gültiges Datum und Zeit");
}

}  // namespace

long long daysSince1899(int year, int month, int day)
{
    // Days from the civil date to 1970-01-01, then shifted to 1899-12-30.
    const long long y = month <= 2 ? year - 1 : year;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long unixDays = era * 146097 + doe - 719468;
    return unixDays + 25569;
}

bool isValidDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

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
    if (!isValidDate(year, month, day))
        fail(text);

    int hour = 0, minute = 0, second = 0;
    s.skipBlanks();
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
    if (hour > 23 || minute > 59 || second > 59)
        fail(text);
    const double time = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0) / 86400000.0;
    return static_cast<double>(daysSince1899(year, month, day)) + time;
}

}  // namespace zeit
