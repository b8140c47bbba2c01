/*
 * Checks how a clock turns instants into numbered local days and back, in the time zone of the
 * process. The parameterised test sets TZ, builds a clock with a day start hour, and compares
 * startOf() and dayOf() around one boundary. Its cases include zone changes that skip or repeat
 * the starting hour. The last test keeps one clock and changes the zone beneath it.
 */
#include "app/store/day_clock.hpp"

#include "support/scoped_environment_variable.hpp"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

using testing::ScopedEnvironmentVariable;

// The text must be a valid internet date, since the parsed result is dereferenced unchecked.
Date at(std::string_view text)
{
    return *parseInternetDate(text);
}

// The day number of a date, as the store counts.
std::int64_t dayNumber(int year, unsigned month, unsigned day)
{
    // Counts days from 1970-01-01, which is 0; 1969-12-31 is therefore -1.
    return std::chrono::sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
}

struct ZoneCase {
    const char* what;
    const char* zone;
    int dayStartHour;
    std::int64_t day;
    const char* start; // the day's first instant
};

class DayClockInZone : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(DayClockInZone, a_day_begins_at_its_first_instant_and_not_a_second_earlier)
{
    const auto& example = GetParam();
    ScopedEnvironmentVariable zone("TZ", example.zone);
    // The C library takes up a changed TZ for certain once tzset() has run, so this comes before
    // any use of the clock.
    tzset();
    const DayClock clock(example.dayStartHour);
    const Date start = at(example.start);
    EXPECT_EQ(clock.startOf(example.day), start) << example.what;
    EXPECT_EQ(clock.dayOf(start), example.day) << example.what;
    // One second before the start still belongs to the previous day, which pins the boundary from
    // both sides.
    EXPECT_EQ(clock.dayOf(start - std::chrono::seconds{1}), example.day - 1) << example.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DayClockInZone,
    ::testing::Values(ZoneCase{"midnight in UTC", "UTC", 0, 0, "1970-01-01T00:00:00Z"},
                      ZoneCase{"midnight east of Greenwich", "Europe/Berlin", 0,
                               dayNumber(2025, 1, 15), "2025-01-14T23:00:00Z"},
                      ZoneCase{"a late riser's 3:00", "Europe/Berlin", 3, dayNumber(2025, 1, 15),
                               "2025-01-15T02:00:00Z"},
                      // 02:00 does not exist on the day clocks go forward; 03:00 CEST is next.
                      ZoneCase{"a start the spring change skips", "Europe/Berlin", 2,
                               dayNumber(2025, 3, 30), "2025-03-30T01:00:00Z"},
                      // Midnight itself was skipped there in 2018: the day began at 01:00.
                      ZoneCase{"a midnight that does not exist", "America/Sao_Paulo", 0,
                               dayNumber(2018, 11, 4), "2018-11-04T03:00:00Z"},
                      // 02:00 comes twice on the day clocks go back: the first one starts it.
                      ZoneCase{"a start the autumn change repeats", "Europe/Berlin", 2,
                               dayNumber(2025, 10, 26), "2025-10-26T00:00:00Z"},
                      ZoneCase{"a day before 1970", "America/New_York", 0, -1,
                               "1969-12-31T05:00:00Z"}),
    [](const ::testing::TestParamInfo<ZoneCase>& info) {
        // A test name may hold only letters, digits and underscores, so "a late riser's 3:00"
        // becomes "a_late_riser_s_3_00".
        std::string name = info.param.what;
        std::ranges::replace_if(
            name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST(DayClock, a_change_of_time_zone_moves_the_day_of_an_instant)
{
    // 22:30 UTC is 18:30 on 1 June in New York but 07:30 on 2 June in Tokyo.
    const Date instant = at("2025-06-01T22:30:00Z");
    // Made before either zone is set, so the right answers below depend on dayOf() following the
    // zone at the time of the call.
    const DayClock clock;
    {
        ScopedEnvironmentVariable zone("TZ", "America/New_York");
        tzset();
        EXPECT_EQ(clock.dayOf(instant), dayNumber(2025, 6, 1));
    }
    ScopedEnvironmentVariable zone("TZ", "Asia/Tokyo");
    tzset();
    EXPECT_EQ(clock.dayOf(instant), dayNumber(2025, 6, 2));
}

} // namespace
} // namespace tavrin::app
