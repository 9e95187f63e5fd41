#include "TimeSources.h"

#include "NameDate.h"
#include "platform/DateTimeValue.h"
#include "platform/Errors.h"
#include "platform/FileStamp.h"
#include "platform/LocalTime.h"

#include <mutex>

#ifdef STEMPELIX_HAVE_CAPTURE_DATE
#include "photo/CaptureDate.h"
#endif

namespace stamping {

std::optional<platform::StampTimes> chosenStampTimes(double value)
{
    const std::optional<std::int64_t> instant = platform::instantOfDateTime(value);
    if (!instant)
        return std::nullopt;
    return platform::StampTimes{{*instant, 0}, {}, {}};
}

#ifdef STEMPELIX_HAVE_CAPTURE_DATE
ListedFileTimes captureDateTimes(const platform::DirectoryHandle& directory, const std::string& name,
                                 const platform::FileIdentity& listed)
{
    photo::CaptureLook look;
    // One reading at a time: a big command stamps on several threads, and the metadata readers
    // are not known to be safe side by side.
    static std::mutex reading;
    std::unique_lock<std::mutex> one(reading);
    // The file read is the one the list showed (a link's target for a link), judged before reading;
    // one that cannot be read is left alone under its reason.
    if (const int error = photo::lookAtCaptureDate(directory, name, listed, look); error != 0)
        return {std::nullopt, true, error};
    one.unlock();
    if (!look.captured)
        return {std::nullopt, true};
    // A date the dialog could not show is no readable one.
    if (platform::fileStampFromDateTime(platform::dateTimeValueOfInstant(look.captured->instant.seconds)) ==
        platform::kZeroStamp)
        return {std::nullopt, true};
    return {platform::StampTimes{look.captured->instant, {}, look.accessed}, false};
}
#endif

ListedFileTimes nameDateTimes(const std::string& name)
{
    const std::optional<stamping::NameDate> date = stamping::dateFromName(name);
    if (!date)
        return {std::nullopt, true};
    return {platform::StampTimes{{platform::instantOfLocalTime(date->local), date->nanoseconds}, {}, {}}, false};
}

std::optional<platform::FileTime> exactInstantOfDateTime(double value)
{
    const std::optional<platform::DateTimeFields> f = platform::dateTimeFieldsOf(value);
    if (!f || f->year < 1980 || f->year > 2099)
        return std::nullopt;
    return platform::FileTime{platform::instantOfLocalTime({f->year, f->month, f->day, f->hour, f->minute, f->second}), 0};
}

std::optional<platform::StampTimes> sequenceTimes(const platform::FileTime& first, std::int64_t stepSeconds,
                                                  std::size_t index)
{
    // The years a stamp holds, 1 January 1980 to 31 December 2099 local time, kept exactly.
    static const std::int64_t earliest = platform::instantOfLocalTime({1980, 1, 1, 0, 0, 0});
    static const std::int64_t latest = platform::instantOfLocalTime({2099, 12, 31, 23, 59, 59});
    constexpr std::int64_t kMostSteps = std::int64_t(1) << 40;
    if (index > static_cast<std::size_t>(kMostSteps) || stepSeconds > kMostSteps || stepSeconds < -kMostSteps)
        return std::nullopt;
    const std::int64_t seconds = first.seconds + stepSeconds * static_cast<std::int64_t>(index);
    if (seconds < earliest || seconds > latest)
        return std::nullopt;
    return platform::StampTimes{{seconds, first.nanoseconds}, {}, {}};
}

ListedFileTimes shiftedTimes(const platform::TimeSpan& span)
{
    platform::StampTimes times;
    times.fromOwn = [span](const platform::FileTime& own) { return platform::shiftedBy(own, span); };
    return {times, false};
}

}  // namespace stamping
