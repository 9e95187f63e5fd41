/*
 * Moves a file time by a signed span, giving nullopt instead of a wrapped result. The span is
 * first reduced to whole seconds, so the nanoseconds pass through unchanged.
 */
#include "FileTimeShift.h"

#include <limits>

namespace platform {

std::optional<std::int64_t> TimeSpan::totalSeconds() const
{
    for (const std::int64_t field : {days, hours, minutes, seconds})
        if (field < 0 || field > kMaximumField)
            return std::nullopt;
    // At most 86 400 + 3 600 + 60 + 1 times the bound: well inside 64 bits.
    const std::int64_t total = days * 86400 + hours * 3600 + minutes * 60 + seconds;
    return negative ? -total : total;
}

std::optional<FileTime> shiftedBy(const FileTime& time, const TimeSpan& span)
{
    const std::optional<std::int64_t> total = span.totalSeconds();
    if (!total || time.nanoseconds < 0 || time.nanoseconds >= 1'000'000'000)
        return std::nullopt;
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // The limit is moved instead of testing the sum, since signed overflow is undefined: for a
    // total of 10, seconds above max - 10 are refused before anything is added.
    if ((*total > 0 && time.seconds > max - *total) || (*total < 0 && time.seconds < min - *total))
        return std::nullopt;
    return FileTime{time.seconds + *total, time.nanoseconds};
}

}  // namespace platform
