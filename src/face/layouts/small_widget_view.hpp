#pragma once

#include "core/model/widget_snapshot.hpp"
#include "toolkit/views/view.hpp"

#include <optional>

namespace tavrin {

// The small widget: the day's ring at the top left, the summary and the habit
// to do next at the bottom. It holds no controls.
struct SmallWidgetView {
    WidgetSnapshot snapshot;

    ui::View body(const ui::Environment& environment) const;
};

// The first open habit in snapshot order that is not an avoid habit.
std::optional<WidgetHabit> nextHabit(const WidgetSnapshot& snapshot);

} // namespace tavrin
