#pragma once

#include "core/model/widget_snapshot.hpp"
#include "core/strings/widget_strings.hpp"

#include <string>
#include <vector>

namespace tavrin {

// The one-line summary beside the day ring: nothing due, progress, or all done.
std::string summaryText(
    const WidgetSnapshot& snapshot,
    const WidgetStrings::Localization& localization = WidgetStrings::Localization::current());

// The habits in display order: the open ones first, then the rest, each group
// in snapshot order.
std::vector<WidgetHabit> orderedHabits(const WidgetSnapshot& snapshot);

} // namespace tavrin
