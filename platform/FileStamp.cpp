#include "FileStamp.h"

#include <chrono>
#include <cmath>

namespace platform {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Day 0 of the date-time value.
constexpr std::chrono::sys_days kDateTimeEpoch = std::chrono::year(1899) / std::chrono::December / 30;

}  // namespace

FileStamp fileStampFromDateTime(double value)
{
    // Far outside the stamp's years; also keeps the millisecond count inside 64 bits.
    if (!std::isfinite(value) || std::fabs(value) > 1e7)
        return kZeroStamp;
    const std::int64_t ms = std::llround(value * static_cast<double>(kMsPerDay));
    std::int64_t days = ms / kMsPerDay;
    std::int64_t msOfDay = ms % kMsPerDay;
    if (msOfDay < 0) {
        --days;
        msOfDay += kMsPerDay;
    }
    const std::chrono::year_month_day date{kDateTimeEpoch + std::chrono::days(days)};
    const int year = static_cast<int>(date.year());
    if (year < 1980 || year > 2099)
        return kZeroStamp;
    const int seconds = static_cast<int>(msOfDay / 1000);
    StampFields f;
    f.year = year;
    f.month = static_cast<int>(static_cast<unsigned>(date.month()));
    f.day = static_cast<int>(static_cast<unsigned>(date.day()));
    f.hour = seconds / 3600;
    f.minute = seconds / 60 % 60;
    f.second = seconds % 60 / 2 * 2;
    return packFileStamp(f);
}

FileStamp packFileStamp(const StampFields& f)
{
    const auto date = static_cast<FileStamp>(((f.year - 1980) << 9) | (f.month << 5) | f.day);
    const auto time = static_cast<FileStamp>((f.hour << 11) | (f.minute << 5) | (f.second / 2));
    return (date << 16) | (time & 0xFFFFu);
}

std::optional<StampFields> unpackFileStamp(FileStamp stamp)
{
    StampFields f;
    f.year = static_cast<int>(stamp >> 25) + 1980;
    f.month = static_cast<int>(stamp >> 21 & 0x0F);
    f.day = static_cast<int>(stamp >> 16 & 0x1F);
    f.hour = static_cast<int>(stamp >> 11 & 0x1F);
    f.minute = static_cast<int>(stamp >> 5 & 0x3F);
    f.second = static_cast<int>(stamp & 0x1F) * 2;
    const std::chrono::year_month_day date{std::chrono::year(f.year), std::chrono::month(static_cast<unsigned>(f.month)),
                                           std::chrono::day(static_cast<unsigned>(f.day))};
    if (!date.ok() || f.year > 2099 || f.hour > 23 || f.minute > 59 || f.second > 59)
        return std::nullopt;
    return f;
}

}  // namespace platform
