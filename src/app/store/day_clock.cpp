#include "app/store/day_clock.hpp"

#include <chrono>
#include <ctime>

namespace tavrin::app {

namespace {

using std::chrono::days;
using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Wider than any daylight-saving gap or zone offset change.
constexpr std::time_t searchMargin = 3 * 60 * 60;

struct WallTime {
    std::int64_t day; // the local calendar date as a day number
    int hour;
    int minute;
    int second;
    auto operator<=>(const WallTime&) const = default;
};

WallTime wallTimeAt(std::time_t instant)
{
    std::tm local{};
    localtime_r(&instant, &local);
    const year_month_day date{std::chrono::year{local.tm_year + 1900},
                              std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                              std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return {sys_days{date}.time_since_epoch().count(), local.tm_hour, local.tm_min, local.tm_sec};
}

std::time_t toTimeT(Date instant)
{
    return std::chrono::duration_cast<seconds>(instant.time_since_epoch()).count();
}

} // namespace

Date DayClock::startOf(std::int64_t day) const
{
    const year_month_day date{sys_days{days{day}}};
    std::tm wanted{};
    wanted.tm_year = static_cast<int>(date.year()) - 1900;
    wanted.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    wanted.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    wanted.tm_hour = m_dayStartHour;
    wanted.tm_isdst = -1;
    const std::time_t guess = std::mktime(&wanted);
    // The first instant whose wall time is at or after the start: the end of
    // the gap when the clock skips the start, and the first of the two when
    // it passes the start twice. Zones move their clocks at a whole hour,
    // the start's own, so the test below changes only once in the window.
    const WallTime target{day, m_dayStartHour, 0, 0};
    std::time_t low = guess - searchMargin;
    std::time_t high = guess + searchMargin;
    while (low < high) {
        const std::time_t middle = low + (high - low) / 2;
        if (wallTimeAt(middle) >= target)
            high = middle;
        else
            low = middle + 1;
    }
    return Date{std::chrono::duration_cast<std::chrono::microseconds>(seconds{low})};
}

std::int64_t DayClock::dayOf(Date instant) const
{
    const std::int64_t calendarDay = wallTimeAt(toTimeT(instant)).day;
    return instant < startOf(calendarDay) ? calendarDay - 1 : calendarDay;
}

} // namespace tavrin::app
