/*
 * Checks an alarm that calls back once when the wall clock reaches a date. Rings records how often
 * and when it rang, and runUntil turns the default main context, which is what lets the alarm go
 * off. Setting a date replaces the one before it, and ringing leaves the alarm unset.
 */
#include "host/wall_clock_alarm.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace tavrin;
using namespace tavrin::host;
using namespace std::chrono_literals;

namespace {

// Runs the default main context until `done` or `limit` has passed.
template <class Done> void runUntil(Done done, std::chrono::milliseconds limit)
{
    // Measured on the steady clock, so a change of the wall clock cannot stretch or cut the limit.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(500);
    }
}

struct Rings {
    std::optional<Date> at;
    int count = 0;
    // Declared after the members its callback writes to, so they outlive it.
    WallClockAlarm alarm{[this] {
        ++count;
        at = currentDate();
    }};
};

} // namespace

TEST(WallClockAlarm, rings_once_at_the_date_and_not_before)
{
    Rings rings;
    const Date date = currentDate() + 120ms;
    rings.alarm.set(date);
    runUntil([&] { return rings.count > 0; }, 2s);
    ASSERT_EQ(rings.count, 1);
    EXPECT_GE(*rings.at, date);
    EXPECT_LT(*rings.at, date + 1s);
    EXPECT_FALSE(rings.alarm.isSet());
    // A condition that is never met runs the full time, giving a second ring its chance.
    runUntil([] { return false; }, 50ms);
    EXPECT_EQ(rings.count, 1);
}

TEST(WallClockAlarm, dates_that_passed_ring_at_once_even_before_the_epoch)
{
    // Date{} - 24h is negative when counted from the epoch.
    for (const Date date : {currentDate() - 1s, Date{}, Date{} - 24h}) {
        Rings rings;
        rings.alarm.set(date);
        runUntil([&] { return rings.count > 0; }, 1s);
        EXPECT_EQ(rings.count, 1) << formatInternetDate(date);
    }
}

TEST(WallClockAlarm, a_new_date_replaces_the_old_and_cancel_silences_it)
{
    Rings rings;
    rings.alarm.set(currentDate() + 40ms);
    const Date later = currentDate() + 150ms;
    rings.alarm.set(later);
    runUntil([&] { return rings.count > 0; }, 2s);
    ASSERT_EQ(rings.count, 1);
    // A ring from the first date would come about 110 ms too early and fail here.
    EXPECT_GE(*rings.at, later);

    rings.alarm.set(currentDate() + 30ms);
    rings.alarm.cancel();
    runUntil([] { return false; }, 100ms);
    EXPECT_EQ(rings.count, 1);
    // Far dates hold without a periodic check; the distant future too.
    rings.alarm.set(distantFuture());
    EXPECT_TRUE(rings.alarm.isSet());
    // A distant date that overflowed into the past would ring now.
    runUntil([] { return false; }, 50ms);
    EXPECT_EQ(rings.count, 1);
}
