/*
 * Reads the action back as a habit toggle, finds that habit in the snapshot and leaves the wording
 * to the face.
 */
#include "host/control_description.hpp"

#include "core/intent/toggle_habit_intent.hpp"
#include "face/visuals/habit_control_description.hpp"

#include <optional>

namespace tavrin::host {

std::string describeControl(const WidgetSnapshot* snapshot, const ButtonAction& action)
{
    if (!snapshot)
        return {};
    const std::optional<ToggleHabitIntent> intent = ToggleHabitIntent::fromAction(action);
    // An action of another intent and a toggle without a usable habit both end up as none here.
    const std::optional<UUID> pressed = intent ? intent->habit() : std::nullopt;
    if (!pressed)
        return {};
    for (const auto& habit : snapshot->habits)
        if (habit.id == *pressed)
            return habitControlDescription(habit);
    return {};
}

} // namespace tavrin::host
