#pragma once
// Moving a file time by a span of days, hours, minutes and seconds, as `touch -r f -d '+2 hours'
// f` moves it: the span is added to the instant, so files keep their order and their distances
// across a change of summer time (a day is 86 400 seconds). Nanoseconds are kept.

#include "LastWriteTime.h"

#include <cstdint>
#include <optional>

namespace platform {

struct TimeSpan {
    bool negative = false;  // the sign: back in time
    std::int64_t days = 0;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    // The whole span in seconds, signed; nullopt when a field is negative or beyond
    // kMaximumField.
    std::optional<std::int64_t> totalSeconds() const;

    // Each field's bound: far more than any file time needs, far from overflowing.
    static constexpr std::int64_t kMaximumField = 1'000'000'000'000;
};

// The time moved by the span, exact to the nanosecond; nullopt for an invalid span or a result
// that a file time cannot hold.
std::optional<FileTime> shiftedBy(const FileTime& time, const TimeSpan& span);

}  // namespace platform
