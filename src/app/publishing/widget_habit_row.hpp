#pragma once

#include "app/store/habit.hpp"
#include "core/model/widget_snapshot.hpp"

namespace tavrin::app {

// The habit as a snapshot row on a day with this progress; the streak and the
// history words are left for the caller.
WidgetHabit widgetHabitRow(const Habit& habit, const DayProgress& progress);

} // namespace tavrin::app
