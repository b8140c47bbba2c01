/*
 * Parses date texts with parseInternetDate and writes them back with formatInternetDate, which
 * shows both the accepted grammar and the one form that is written.
 */
#include "core/foundation/date.hpp"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(InternetDate, reads_the_forms_it_accepts_and_writes_them_back_in_utc)
{
    struct Case {
        const char* text;
        const char* written;
    };
    // Offsets are subtracted to reach UTC: 09:15 at +01:00 and 00:15 at -08:00 both become 08:15Z.
    // A fraction keeps its value but loses trailing zeros, so .900 comes back as .9.
    const Case cases[] = {
        {"2025-03-01T08:15:00Z", "2025-03-01T08:15:00Z"},
        {"2025-03-01T08:15:00.900Z", "2025-03-01T08:15:00.9Z"},
        {"2025-03-01T09:15:00+01:00", "2025-03-01T08:15:00Z"},
        {"2025-03-01T00:15:00-08:00", "2025-03-01T08:15:00Z"},
        {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z"},
        {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
        {"2024-02-29T12:00:00.000001Z", "2024-02-29T12:00:00.000001Z"},
    };
    for (auto& c : cases) {
        auto date = parseInternetDate(c.text);
        ASSERT_TRUE(date) << c.text;
        EXPECT_EQ(formatInternetDate(*date), c.written) << c.text;
    }
}

TEST(InternetDate, rejects_anything_outside_the_strict_grammar)
{
    // Calendar rules count as well as the shape: 29 February fails for 2025 but passes for 2024
    // above. Second 60 is refused, and so are full-width digits.
    for (const char* text :
         {"", "2025-03-01", "2025-03-01T08:15Z", "2025-03-01T08:15:00", "2025-03-01 08:15:00Z",
          "2025-03-01t08:15:00Z", "2025-03-01T08:15:00z", "2025-02-29T08:15:00Z",
          "2025-13-01T08:15:00Z", "2025-03-01T24:00:00Z", "2025-03-01T08:60:00Z",
          "2025-03-01T08:15:60Z", "2025-03-01T08:15:00.Z", "2025-03-01T08:15:00+0100",
          "2025-03-01T08:15:00+24:00", "+12025-03-01T08:15:00Z", "2025-03-01T08:15:00Zjunk",
          "１２３４-03-01T08:15:00Z"})
        EXPECT_FALSE(parseInternetDate(text)) << text;
}

TEST(InternetDate, distant_future_is_the_year_4001_and_whole_seconds_drop_the_fraction)
{
    EXPECT_EQ(formatInternetDate(distantFuture()), "4001-01-01T00:00:00Z");
    // The fraction .900 is cut off, not rounded up to 08:15:01.
    auto date = *parseInternetDate("2025-03-01T08:15:00.900Z");
    EXPECT_EQ(formatInternetDate(wholeSeconds(date)), "2025-03-01T08:15:00Z");
}
