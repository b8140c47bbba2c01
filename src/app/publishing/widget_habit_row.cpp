/*
 * Builds a snapshot row by plain copying: identity, look and goal come from the habit, value and
 * state from the day's progress.
 */
#include "app/publishing/widget_habit_row.hpp"

namespace tavrin::app {

WidgetHabit widgetHabitRow(const Habit& habit, const DayProgress& progress)
{
    WidgetHabit row;
    row.id = habit.id;
    row.name = habit.name;
    row.icon = habit.icon;
    row.colorIndex = habit.colorIndex;
    row.kind = habit.kind;
    row.target = habit.target;
    row.value = progress.value;
    row.unit = habit.unit;
    row.state = progress.state;
    row.usesTimer = habit.usesTimer;
    return row;
}

} // namespace tavrin::app
