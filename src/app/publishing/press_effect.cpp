#include "app/publishing/press_effect.hpp"

#include "app/publishing/widget_habit_row.hpp"
#include "core/model/pending_widget_action.hpp"
#include "core/timeline/applying_pending_actions.hpp"

#include <array>

namespace tavrin::app {

DayProgress progressAfterPress(const Habit& habit, const DayProgress& before)
{
    // The widget's overlay is the one home of the table: one habit, one press.
    WidgetSnapshot day;
    day.habits.push_back(widgetHabitRow(habit, before));
    const std::array press{PendingWidgetAction{
        .id = {}, .habitID = habit.id, .day = day.day, .kind = {}, .requestedAt = {}}};
    const auto after = applyingPendingActions(std::move(day), press).habits.front();
    return {after.value, after.state};
}

} // namespace tavrin::app
