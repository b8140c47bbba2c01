#pragma once

#include "core/appintents/button_action.hpp"
#include "core/model/widget_snapshot.hpp"
#include "toolkit/layout/layout.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tavrin::host {

// One thing a screen reader is offered, in the order the layout places it:
// a habit's row (its control when it has one), a week day, the day's ring,
// or another text of the drawing.
struct ScreenReading {
    std::string name;
    std::string description;
    // In points.
    ui::Rect frame;
    // Set for a control, which is pressed by it.
    std::optional<ButtonAction> action;
};

// A habit's row reads as one thing, named by the habit and described by its
// state, so its glyph and progress text are not read apart. Without a
// snapshot, texts and controls read as they are drawn.
std::vector<ScreenReading> screenReadings(const ui::LayoutResult& layout,
                                          const WidgetSnapshot* snapshot);

} // namespace tavrin::host
