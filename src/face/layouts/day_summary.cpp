#include "face/layouts/day_summary.hpp"

#include "core/strings/widget_strings.hpp"

namespace tavrin {

std::string summaryText(const WidgetSnapshot& snapshot)
{
    if (snapshot.due == 0)
        return WidgetStrings::localized("widget.nothing_due");
    if (snapshot.done < snapshot.due)
        return WidgetStrings::progress(snapshot.done, snapshot.due);
    return WidgetStrings::localized("widget.all_done");
}

std::vector<WidgetHabit> orderedHabits(const WidgetSnapshot& snapshot)
{
    std::vector<WidgetHabit> ordered;
    ordered.reserve(snapshot.habits.size());
    for (const auto& habit : snapshot.habits)
        if (habit.state == WidgetHabit::State::open)
            ordered.push_back(habit);
    for (const auto& habit : snapshot.habits)
        if (habit.state != WidgetHabit::State::open)
            ordered.push_back(habit);
    return ordered;
}

} // namespace tavrin
