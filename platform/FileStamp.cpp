/*
 * Converts between date-time values, calendar fields and packed stamps. Packing checks nothing, so
 * fileStampFromDateTime tests the year before it packs, and unpacking tests the decoded fields.
 */
#include "FileStamp.h"

#include "DateTimeValue.h"

namespace platform {

FileStamp fileStampFromDateTime(double value)
{
    const std::optional<DateTimeFields> fields = dateTimeFieldsOf(value);
    if (!fields || fields->year < 1980 || fields->year > 2099)
        return kZeroStamp;
    StampFields f;
    f.year = fields->year;
    f.month = fields->month;
    f.day = fields->day;
    f.hour = fields->hour;
    f.minute = fields->minute;
    f.second = fields->second / 2 * 2;
    return packFileStamp(f);
}

FileStamp packFileStamp(const StampFields& f)
{
    // For 15 March 2024 this is 44 << 9 | 3 << 5 | 15, or 22528 + 96 + 15 = 22639.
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
    // The bit fields hold more than a calendar allows: the year can reach 2107 and the seconds 62.
    if (!isValidDate(f.year, f.month, f.day) || f.year > 2099 || !isValidTimeOfDay(f.hour, f.minute, f.second))
        return std::nullopt;
    return f;
}

}  // namespace platform
