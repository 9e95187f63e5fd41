// The loader of the HEIF and movie libraries: a library that is not installed, or lacks a
// function, gives no function to call (its reader then finds no date) rather than a crash.
#if defined(STEMPELIX_HAVE_HEIF) || defined(STEMPELIX_HAVE_MOVIE_DATES)
#include "photo/SharedLibrary.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using photo::SharedLibrary;

TEST(SharedLibrary, OneThatIsNotInstalledIsNotOpenAndGivesNoFunction)
{
    const SharedLibrary missing("libstempelix-gibt-es-nicht.so.0");
    EXPECT_FALSE(missing.isOpen());
    auto length = &std::strlen;
    EXPECT_FALSE(missing.take("strlen", length));
    EXPECT_EQ(length, nullptr);
}

TEST(SharedLibrary, GivesTheFunctionsItHasAndNoneItLacks)
{
    const SharedLibrary c("libc.so.6");
    ASSERT_TRUE(c.isOpen());
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(c.take("strlen", length));
    EXPECT_EQ(length("Stempel"), 7u);
    decltype(&std::strlen) none = &std::strlen;
    EXPECT_FALSE(c.take("stempelix_gibt_es_nicht", none));
    EXPECT_EQ(none, nullptr);
}

}  // namespace
#endif
