#pragma once

#include "core/model/widget_snapshot.hpp"
#include "core/strings/widget_strings.hpp"

#include <string>

namespace tavrin {

// What a screen reader says of a habit's row or pressable control beyond the
// habit's name: its state today (done, not done, skipped, slipped or not);
// for a count, the count, its target and unit; for a duration, the minutes.
// The host announces it beside the row; the view tree does not carry it, so
// the drawing and `inspect` stay as they are.
std::string habitControlDescription(
    const WidgetHabit& habit,
    const WidgetStrings::Localization& localization = WidgetStrings::Localization::current());

} // namespace tavrin
