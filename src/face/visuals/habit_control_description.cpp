/*
 * Builds the spoken description of a habit in pieces: the state's text first, then the two numbers
 * for a count or a duration. stateKey chooses the state's key, and measured looks up a format and
 * fills it, both working in the localization the caller gives.
 */
#include "face/visuals/habit_control_description.hpp"

#include <array>
#include <cstdint>

namespace tavrin {

namespace {

// A translation whose format cannot be filled still says both numbers.
std::string measured(const char* key, const WidgetHabit& habit,
                     const WidgetStrings::Localization& localization)
{
    // The value comes before the target, the order in which the format receives them. For 3 of 8
    // the fallback reads "3/8".
    const std::array<std::int64_t, 2> numbers{habit.value, habit.target};
    return WidgetStrings::formatted(WidgetStrings::localized(key, localization), numbers)
        .value_or(std::to_string(habit.value) + "/" + std::to_string(habit.target));
}

const char* stateKey(const WidgetHabit& habit)
{
    switch (habit.state) {
    case WidgetHabit::State::done:
        return "widget.accessibility.done";
    case WidgetHabit::State::skipped:
        return "widget.accessibility.skipped";
    case WidgetHabit::State::slipped:
        return "widget.accessibility.slipped";
    case WidgetHabit::State::open:
        break;
    }
    // Only open is left here. A habit to avoid has then not slipped, which calls for other words
    // than "not done".
    return habit.kind == WidgetHabit::Kind::avoid ? "widget.accessibility.not_slipped"
                                                  : "widget.accessibility.not_done";
}

} // namespace

std::string habitControlDescription(const WidgetHabit& habit,
                                    const WidgetStrings::Localization& localization)
{
    std::string text = WidgetStrings::localized(stateKey(habit), localization);
    if (habit.kind == WidgetHabit::Kind::count) {
        // The placeholders are part of the lookup key; the numbers go into the text found under
        // it.
        text += ", " + measured("widget.accessibility.count %lld %lld", habit, localization);
        if (!habit.unit.empty())
            text += " " + habit.unit;
    } else if (habit.kind == WidgetHabit::Kind::duration) {
        text += ", " + measured("widget.accessibility.minutes %lld %lld", habit, localization);
    }
    return text;
}

} // namespace tavrin
