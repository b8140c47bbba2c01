#include "host/control_description.hpp"

#include "core/strings/widget_strings.hpp"

#include <array>
#include <variant>

namespace tavrin::host {

namespace {

const WidgetHabit* habitOf(const WidgetSnapshot& snapshot, const ButtonAction& action)
{
    for (const auto& [name, value] : action.parameters) {
        const auto* id = std::get_if<std::string>(&value);
        if (name != "habitID" || !id)
            continue;
        for (const auto& habit : snapshot.habits)
            if (habit.id.uuidString() == *id)
                return &habit;
    }
    return nullptr;
}

std::string measured(const char* key, const WidgetHabit& habit,
                     const WidgetStrings::Localization& localization)
{
    const std::array<std::int64_t, 2> numbers{habit.value, habit.target};
    return WidgetStrings::formatted(WidgetStrings::localized(key, localization), numbers)
        .value_or(std::to_string(habit.value) + "/" + std::to_string(habit.target));
}

} // namespace

std::string describeControl(const WidgetSnapshot* snapshot, const ButtonAction& action)
{
    if (!snapshot)
        return {};
    const WidgetHabit* habit = habitOf(*snapshot, action);
    if (!habit)
        return {};
    const auto localization = WidgetStrings::Localization::current();
    std::string text = WidgetStrings::localized(habit->state == WidgetHabit::State::done
                                                    ? "widget.accessibility.done"
                                                    : "widget.accessibility.not_done",
                                                localization);
    if (habit->kind == WidgetHabit::Kind::count)
        text += ", " + measured("widget.accessibility.count %lld %lld", *habit, localization);
    else if (habit->kind == WidgetHabit::Kind::duration)
        text += ", " + measured("widget.accessibility.minutes %lld %lld", *habit, localization);
    return text;
}

} // namespace tavrin::host
