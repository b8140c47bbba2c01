#pragma once

#include "app/store/day_clock.hpp"
#include "app/store/habit_store.hpp"
#include "core/model/widget_snapshot.hpp"

#include <array>
#include <string>

namespace tavrin::app {

// Monday first.
using WeekdayInitials = std::array<std::string, daysInWeek>;

// The weekday initials of the user's LC_TIME locale (once setlocale has read
// it), or "M", "T", "W", … in the C locale.
WeekdayInitials localWeekdayInitials();

// The snapshot of `day`: the habits due that day in their order, each with its
// state and value, its streak and the words of the seven days before; the
// week strip of the six days before and the day itself. Valid until the next
// day begins.
Result<WidgetSnapshot, StoreFailure> buildSnapshot(const HabitStore& store, const DayClock& clock,
                                                   std::int64_t day,
                                                   const WeekdayInitials& initials);

} // namespace tavrin::app
