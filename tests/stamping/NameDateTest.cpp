// The date and time in a file's name: every pattern of the table, the names that only look like
// one, and dates no calendar or stamp holds.
#include "stamping/NameDate.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct Expected {
    int year, month, day, hour, minute, second;
    std::int32_t nanoseconds = 0;
    bool dateOnly = false;
};

}  // namespace

TEST(NameDate, EveryPatternAndTheNamesThatOnlyLookLikeOne)
{
    struct Case {
        const char* name;
        std::optional<Expected> expected;
    };
    const Case cases[] = {
        // Each pattern of the table.
        {"IMG_20240517_140758.jpg", Expected{2024, 5, 17, 14, 7, 58}},
        {"VID_20240517_140758.mp4", Expected{2024, 5, 17, 14, 7, 58}},
        {"PXL_20240517_140758123.jpg", Expected{2024, 5, 17, 14, 7, 58, 123'000'000}},
        {"20240517_140758.jpg", Expected{2024, 5, 17, 14, 7, 58}},
        {"Screenshot_2024-05-17-14-07-58.png", Expected{2024, 5, 17, 14, 7, 58}},
        {"Bildschirmfoto vom 2024-05-17 14-07-58.png", Expected{2024, 5, 17, 14, 7, 58}},
        {"Screenshot from 2024-05-17 14-07-58.png", Expected{2024, 5, 17, 14, 7, 58}},
        {"signal-2024-05-17-140758.jpg", Expected{2024, 5, 17, 14, 7, 58}},
        {"IMG-20240517-WA0001.jpg", Expected{2024, 5, 17, 12, 0, 0, 0, true}},
        // What may follow, and letters in any case.
        {"IMG_20240517_140758_HDR.jpg", Expected{2024, 5, 17, 14, 7, 58}},
        {"IMG_20240517_140758~2.jpg", Expected{2024, 5, 17, 14, 7, 58}},
        {"img_20240517_140758.JPG", Expected{2024, 5, 17, 14, 7, 58}},
        {"PXL_20240517_140758999.MP.jpg", Expected{2024, 5, 17, 14, 7, 58, 999'000'000}},
        {"20240517_140758", Expected{2024, 5, 17, 14, 7, 58}},
        {"IMG-19800101-WA9999", Expected{1980, 1, 1, 12, 0, 0, 0, true}},
        {"Screenshot_2099-12-31-23-59-59.png", Expected{2099, 12, 31, 23, 59, 59}},
        {"IMG_20240229_000000.jpg", Expected{2024, 2, 29, 0, 0, 0}},
        // Names that only look like one.
        {"IMG_2024051_140758.jpg", std::nullopt},
        {"IMG_20240517_1407581.jpg", std::nullopt},   // a further digit: another layout
        {"IMG_20240517140758.jpg", std::nullopt},
        {"20240517-140758.jpg", std::nullopt},
        {"IMG-20240517-WA.jpg", std::nullopt},
        {"IMG-20240517-WA001.jpg", std::nullopt},
        {"Screenshot 2024-05-17-14-07-58.png", std::nullopt},
        {"Urlaub IMG_20240517_140758.jpg", std::nullopt},  // only at the start
        {"PXL_20240517_140758.jpg", std::nullopt},
        {"signal-2024-05-17-14-07-58.jpg", std::nullopt},
        {"foto.jpg", std::nullopt},
        {"", std::nullopt},
        {"IMG_", std::nullopt},
        // Dates and times no calendar holds, or no stamp.
        {"IMG_20241317_140758.jpg", std::nullopt},
        {"IMG_20230229_120000.jpg", std::nullopt},
        {"IMG_20240431_120000.jpg", std::nullopt},
        {"IMG_20240517_240000.jpg", std::nullopt},
        {"IMG_20240517_146000.jpg", std::nullopt},
        {"IMG_20240517_140760.jpg", std::nullopt},
        {"IMG_00000000_000000.jpg", std::nullopt},
        {"IMG_19791231_235959.jpg", std::nullopt},
        {"IMG_21000101_000000.jpg", std::nullopt},
    };
    for (const Case& k : cases) {
        const std::optional<stamping::NameDate> d = stamping::dateFromName(k.name);
        ASSERT_EQ(d.has_value(), k.expected.has_value()) << '"' << k.name << '"';
        if (!d)
            continue;
        const Expected& e = *k.expected;
        EXPECT_EQ(d->local, (platform::StampFields{e.year, e.month, e.day, e.hour, e.minute, e.second})) << k.name;
        EXPECT_EQ(d->nanoseconds, e.nanoseconds) << k.name;
        EXPECT_EQ(d->dateOnly, e.dateOnly) << k.name;
    }
}

// The table the README and the help show: each example is read, as 17 May 2024.
TEST(NameDate, EachListedExampleIsReadByItsOwnPattern)
{
    ASSERT_FALSE(stamping::namePatterns().empty());
    for (const stamping::NamePattern& p : stamping::namePatterns()) {
        const auto d = stamping::dateFromName(p.example);
        ASSERT_TRUE(d) << p.example;
        EXPECT_EQ(d->local.year, 2024) << p.example;
        EXPECT_EQ(d->local.month, 5) << p.example;
        EXPECT_EQ(d->local.day, 17) << p.example;
    }
}
