/*
 * Turns day numbers into weekdays, day 0 giving (0 + 3) % 7 = 3 for Thursday, and tests them
 * against a habit's first day and weekday bits.
 */
#include "app/store/habit.hpp"

namespace tavrin::app {

namespace {
constexpr int weekdayOfDayZero = 3;
}

int weekdayOf(std::int64_t day)
{
    const auto remainder = (day + weekdayOfDayZero) % daysInWeek;
    return static_cast<int>(remainder < 0 ? remainder + daysInWeek : remainder);
}

bool isDueOn(const Habit& habit, std::int64_t day)
{
    return day >= habit.createdDay && (habit.weekdays >> weekdayOf(day) & 1) != 0;
}

} // namespace tavrin::app
