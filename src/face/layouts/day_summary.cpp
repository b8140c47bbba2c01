/*
 * Turns a day's snapshot into the summary line and the row order that the widget layouts share.
 */
#include "face/layouts/day_summary.hpp"

namespace tavrin {

std::string summaryText(const WidgetSnapshot& snapshot,
                        const WidgetStrings::Localization& localization)
{
    // Tested first because 0 done of 0 due would otherwise reach the all-done text.
    if (snapshot.due == 0)
        return WidgetStrings::localized("widget.nothing_due", localization);
    if (snapshot.done < snapshot.due)
        return WidgetStrings::progress(snapshot.done, snapshot.due, localization);
    return WidgetStrings::localized("widget.all_done", localization);
}

std::vector<WidgetHabit> orderedHabits(const WidgetSnapshot& snapshot)
{
    // Two passes keep the order within each group: done A, open B, done C, open D gives B, D, A,
    // C.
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
