#include "face/visuals/habit_control_description.hpp"

#include <array>
#include <cstdint>

namespace tavrin {

namespace {

// A translation whose format cannot be filled still says both numbers.
std::string measured(const char* key, const WidgetHabit& habit,
                     const WidgetStrings::Localization& localization)
{
    const std::array<std::int64_t, 2> numbers{habit.value, habit.target};
    return WidgetStrings::formatted(WidgetStrings::localized(key, localization), numbers)
        .value_or(std::to_string(habit.value) + "/" + std::to_string(habit.target));
}

} // namespace

std::string habitControlDescription(const WidgetHabit& habit,
                                    const WidgetStrings::Localization& localization)
{
    std::string text = WidgetStrings::localized(habit.state == WidgetHabit::State::done
                                                    ? "widget.accessibility.done"
                                                    : "widget.accessibility.not_done",
                                                localization);
    if (habit.kind == WidgetHabit::Kind::count)
        text += ", " + measured("widget.accessibility.count %lld %lld", habit, localization);
    else if (habit.kind == WidgetHabit::Kind::duration)
        text += ", " + measured("widget.accessibility.minutes %lld %lld", habit, localization);
    return text;
}

} // namespace tavrin
