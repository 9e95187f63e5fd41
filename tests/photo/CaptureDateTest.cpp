// The capture date from photos' metadata: the instants of well-formed files, and "no capture
// date" for broken and hostile ones, without a crash or a hang.
#include "DateTimeValues.h"
#include "ExifFixtures.h"
#include "photo/CaptureDate.h"
#include "platform/LocalTime.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

using namespace photo_fixtures;
using photo::CaptureDate;
using testing_support::utcSeconds;

namespace {

// A fixed rule makes the local-time cases independent of the zone the test machine is set to; they
// count on two hours ahead of UTC in summer and one in winter.
const platform::ZoneRule kBerlin{60, 60, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0}};

// Keeps the zone override for the length of a scope. The destructor clears the override instead of
// putting back an earlier one, so two of these should not be nested; copying is ruled out because
// the copy's end would clear the rule too early.
class ScopedZoneRule {
public:
    explicit ScopedZoneRule(const platform::ZoneRule& rule) { platform::overrideTimeZone(rule); }
    ~ScopedZoneRule() { platform::overrideTimeZone(std::nullopt); }
    ScopedZoneRule(const ScopedZoneRule&) = delete;
    ScopedZoneRule& operator=(const ScopedZoneRule&) = delete;
};

// Serves the failure messages only; the checks compare the values themselves.
std::string describe(const std::optional<CaptureDate>& d)
{
    return d ? std::to_string(d->instant.seconds) + "." + std::to_string(d->instant.nanoseconds) : "none";
}

}  // namespace

TEST(CaptureDate, WellFormedFilesGiveTheirInstant)
{
    ScopedZoneRule berlin(kBerlin);
    struct Case {
        const char* label;
        std::string content;
        std::int64_t seconds;
        std::int32_t nanoseconds;
        bool hadOffset;
    };
    // An offset is subtracted to reach UTC: 14:07:58 at +02:00 is 12:07:58, and 03:04:05 at -03:30
    // is 06:34:05. The sub-second digits are a decimal fraction, so "5" means 500,000,000 ns, and
    // digits beyond the ninth are cut off, not rounded. An unusable offset such as "+2:0" counts
    // as none: 18:00 in winter becomes 17:00 and hadOffset stays false.
    const Case cases[] = {
        {"JPEG with sub-seconds and offset", jpeg(tiff(dated("2024:05:17 14:07:58", "123", "+02:00"))),
         utcSeconds(2024, 5, 17, 12, 7, 58), 123'000'000, true},
        {"JPEG with a negative half-hour offset", jpeg(tiff(dated("2024:01:02 03:04:05", "5", "-03:30"))),
         utcSeconds(2024, 1, 2, 6, 34, 5), 500'000'000, true},
        // Local time by the zone rule of that very date: summer +2, winter +1.
        {"JPEG without offset, summer", jpeg(tiff(dated("2024:05:17 14:07:58"))), utcSeconds(2024, 5, 17, 12, 7, 58), 0,
         false},
        {"JPEG without offset, winter", jpeg(tiff(dated("2024:12:24 18:00:00", "987654321999"))),
         utcSeconds(2024, 12, 24, 17, 0, 0), 987'654'321, false},
        {"a malformed offset is local time", jpeg(tiff(dated("2024:12:24 18:00:00", "", "+2:0"))),
         utcSeconds(2024, 12, 24, 17, 0, 0), 0, false},
        {"a malformed fraction is left out", jpeg(tiff(dated("2024:12:24 18:00:00", "1x", "+01:00"))),
         utcSeconds(2024, 12, 24, 17, 0, 0), 0, true},
        {"a TIFF file", tiff(dated("2001:02:03 04:05:06", "", "+00:00")), utcSeconds(2001, 2, 3, 4, 5, 6), 0, true},
    };
    for (const Case& k : cases) {
        const std::optional<CaptureDate> d = photo::captureDateOfBytes(k.content);
        // Has to stop the test on failure, since the lines below dereference the date.
        ASSERT_TRUE(d) << k.label;
        EXPECT_EQ(d->instant, (platform::FileTime{k.seconds, k.nanoseconds})) << k.label << ": " << describe(d);
        EXPECT_EQ(d->hadOffset, k.hadOffset) << k.label;
    }
}

TEST(CaptureDate, BrokenAndHostileFilesGiveNone)
{
    const std::string good = jpeg(tiff(dated("2024:05:17 14:07:58", "123", "+02:00")));
    // The unbroken file must give a date; otherwise finding none in its damaged forms would prove
    // nothing.
    ASSERT_TRUE(photo::captureDateOfBytes(good));
    // Both ways onward lead back to IFD0 at offset 8, the Exif pointer and the next-IFD offset. A
    // reader that followed them without noticing the repetition would never finish.
    TiffLayout loop = dated("2024:05:17 14:07:58");
    loop.exifPointsAtIfd0 = true;
    loop.ifd0Next = 8;
    TiffLayout hugeCount = dated("2024:05:17 14:07:58");
    // The count claims almost 2 GiB for a value of 20 bytes, so it has to be checked against the
    // data before it is used.
    hugeCount.exif[0].count = 0x7FFFFFF0;
    TiffLayout hugeEntries = dated("2024:05:17 14:07:58");
    hugeEntries.exifEntryCount = 0xFFFF;
    struct Case {
        const char* label;
        std::string content;
    };
    // Strings with embedded NULs are given an explicit length, as they would otherwise end at the
    // first NUL. The date cases are intact files whose text alone is unusable, so the refusal must
    // come from checking the date and not the structure.
    std::vector<Case> cases = {
        {"empty", ""},
        {"not a picture", "Dies ist kein Bild, nur Text.\n"},
        {"JPEG without Exif", jpeg("")},
        {"only the JPEG start", "\xFF\xD8"},
        {"APP1 longer than the file", jpeg(tiff(dated("2024:05:17 14:07:58")), 0xFFFF)},
        {"APP1 length below its header", jpeg(tiff(dated("2024:05:17 14:07:58")), 1)},
        {"IFD pointing at itself", jpeg(tiff(loop))},
        {"IFD loop in a bare TIFF", tiff(loop)},
        {"huge value count", jpeg(tiff(hugeCount))},
        {"huge entry count", jpeg(tiff(hugeEntries))},
        {"impossible date", jpeg(tiff(dated("2024:13:45 25:61:00")))},
        {"February 30", jpeg(tiff(dated("2023:02:30 12:00:00")))},
        {"zero date", jpeg(tiff(dated("0000:00:00 00:00:00")))},
        {"blank date", jpeg(tiff(dated("                   ")))},
        {"date in another form", jpeg(tiff(dated("2024-05-17 14:07:58")))},
        {"TIFF header only", std::string("II*\0\x08\0\0\0", 8)},
        {"TIFF pointing beyond its end", std::string("II*\0\xFF\xFF\xFF\x7F", 8)},
        {"PNG signature only", std::string("\x89PNG\r\n\x1a\n", 8)},
    };
    // Every cut of the good file short of its end.
    for (std::size_t cut = 1; cut + 2 < good.size(); cut += 3)
        cases.push_back({"truncated", good.substr(0, cut)});
    // For the truncated files both outcomes are allowed, no date or the right one; a wrong date is
    // the failure. Each other case must give none.
    for (const Case& k : cases) {
        const std::optional<CaptureDate> d = photo::captureDateOfBytes(k.content);
        // A cut behind the Exif block may still hold the date; it must then be the right one.
        if (d && std::string(k.label) == "truncated")
            EXPECT_EQ(d->instant.seconds, utcSeconds(2024, 5, 17, 12, 7, 58)) << k.content.size();
        else
            EXPECT_FALSE(d) << k.label << ": " << describe(d);
    }
}

// Every byte of a good JPEG changed in turn, to every value of a few: whatever
// comes out, the reading ends and stays within the file (the sanitizers watch the latter).
TEST(CaptureDate, EveryByteChangedStillEndsCleanly)
{
    const std::string files[] = {
        jpeg(tiff(dated("2024:05:17 14:07:58", "123", "+02:00"))),
    };
    int withDate = 0, variants = 0;
    for (const std::string& good : files)
        for (std::size_t at = 0; at < good.size(); ++at)
            for (const unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
                // Starts from a fresh copy each time, so at most one byte differs from the good
                // file. Where the byte already has the value, as the leading 0xFF does once, the
                // variant equals the original.
                std::string changed = good;
                changed[at] = static_cast<char>(value);
                // The result counts as 0 or 1; which date comes out is not checked here.
                withDate += photo::captureDateOfBytes(changed).has_value();
                ++variants;
            }
    // Most changes miss the date's own bytes and leave it readable.
    EXPECT_GT(withDate, 0);
    // The two bounds show that the changes had an effect: some variants keep a date, and at least
    // one loses it.
    EXPECT_LT(withDate, variants);
}

TEST(CaptureDate, XmpDatesAsIso8601)
{
    ScopedZoneRule berlin(kBerlin);
    struct Case {
        const char* text;
        std::optional<std::int64_t> seconds;
        std::int32_t nanoseconds = 0;
    };
    const Case cases[] = {
        {"2024-05-17T14:07:58+02:00", utcSeconds(2024, 5, 17, 12, 7, 58)},
        {"2024-05-17T14:07:58.25Z", utcSeconds(2024, 5, 17, 14, 7, 58), 250'000'000},
        {"2024-05-17T14:07", utcSeconds(2024, 5, 17, 12, 7, 0)},
        {"2024-05-17T14:07:58", utcSeconds(2024, 5, 17, 12, 7, 58)},
        {"2024-05-17", std::nullopt},
        {"2024-05-17T14:07:58.", std::nullopt},
        {"2024-05-17T14:07:", std::nullopt},
        {"2024-05-17T14:07:5", std::nullopt},
        {"2024-05-17T14:07:58+25:00", std::nullopt},
        {"2024-02-30T14:07:58Z", std::nullopt},
    };
    for (const Case& k : cases) {
        const std::optional<CaptureDate> d = photo::instantOfXmpDate(k.text);
        ASSERT_EQ(d.has_value(), k.seconds.has_value()) << k.text;
        if (d) {
            EXPECT_EQ(d->instant, (platform::FileTime{*k.seconds, k.nanoseconds})) << k.text;
        }
    }
}

