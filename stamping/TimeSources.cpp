#include "TimeSources.h"

#include "platform/FileStamp.h"
#include "platform/LocalTime.h"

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
    // The file read is the one the list showed (a link's target for a link), judged before reading.
    if (photo::lookAtCaptureDate(directory, name, listed, look) != 0 || !look.captured)
        return {std::nullopt, true};
    // A date the dialog could not show is no readable one.
    if (platform::fileStampFromDateTime(platform::dateTimeValueOfInstant(look.captured->instant.seconds)) ==
        platform::kZeroStamp)
        return {std::nullopt, true};
    return {platform::StampTimes{look.captured->instant, {}, look.accessed}, false};
}
#endif

ListedFileTimes shiftedTimes(const platform::TimeSpan& span)
{
    platform::StampTimes times;
    times.fromOwn = [span](const platform::FileTime& own) { return platform::shiftedBy(own, span); };
    return {times, false};
}

}  // namespace stamping
