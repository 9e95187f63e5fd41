#include "NameDate.h"

#include "platform/DateTimeValue.h"

#include <array>

namespace stamping {

namespace {

constexpr std::array<NamePattern, 9> kPatterns = {{
    {"IMG_YYYYMMDD_hhmmss", "IMG_20240517_140758.jpg"},
    {"VID_YYYYMMDD_hhmmss", "VID_20240517_140758.mp4"},
    {"PXL_YYYYMMDD_hhmmssfff", "PXL_20240517_140758123.jpg"},
    {"YYYYMMDD_hhmmss", "20240517_140758.jpg"},
    {"Screenshot_YYYY-MM-DD-hh-mm-ss", "Screenshot_2024-05-17-14-07-58.png"},
    {"Bildschirmfoto vom YYYY-MM-DD hh-mm-ss", "Bildschirmfoto vom 2024-05-17 14-07-58.png"},
    {"Screenshot from YYYY-MM-DD hh-mm-ss", "Screenshot from 2024-05-17 14-07-58.png"},
    {"signal-YYYY-MM-DD-hhmmss", "signal-2024-05-17-140758.jpg"},
    {"IMG-YYYYMMDD-WA####", "IMG-20240517-WA0001.jpg"},
}};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The field tokens and the one each fills: 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second,
// 6 millisecond.
constexpr std::array<std::string_view, 7> kFields = {"YYYY", "MM", "DD", "hh", "mm", "ss", "fff"};

std::optional<NameDate> match(std::string_view pattern, std::string_view name)
{
    int values[7] = {0, 0, 0, -1, 0, 0, 0};
    std::size_t at = 0;  // in the name
    for (std::size_t i = 0; i < pattern.size();) {
        bool field = false;
        for (std::size_t f = 0; f < kFields.size(); ++f) {
            const std::string_view token = kFields[f];
            if (pattern.substr(i, token.size()) != token)
                continue;
            if (at + token.size() > name.size())
                return std::nullopt;
            int value = 0;
            for (std::size_t k = 0; k < token.size(); ++k) {
                const char c = name[at + k];
                if (!isDigit(c))
                    return std::nullopt;
                value = value * 10 + (c - '0');
            }
            values[f] = value;
            i += token.size();
            at += token.size();
            field = true;
            break;
        }
        if (field)
            continue;
        if (at >= name.size())
            return std::nullopt;
        const char p = pattern[i];
        const char c = name[at];
        if (p == '#' ? !isDigit(c) : lower(p) != lower(c))
            return std::nullopt;
        ++i;
        ++at;
    }
    if (at < name.size() && isDigit(name[at]))
        return std::nullopt;
    NameDate date;
    date.dateOnly = values[3] < 0;
    date.local = {values[0], values[1], values[2], date.dateOnly ? 12 : values[3], values[4], values[5]};
    const platform::StampFields& f = date.local;
    if (f.year < 1980 || f.year > 2099 || !platform::isValidDate(f.year, f.month, f.day) ||
        !platform::isValidTimeOfDay(f.hour, f.minute, f.second))
        return std::nullopt;
    date.nanoseconds = values[6] * 1'000'000;
    return date;
}

}  // namespace

std::span<const NamePattern> namePatterns()
{
    return kPatterns;
}

std::optional<NameDate> dateFromName(std::string_view name)
{
    for (const NamePattern& p : kPatterns)
        if (auto date = match(p.pattern, name))
            return date;
    return std::nullopt;
}

}  // namespace stamping
