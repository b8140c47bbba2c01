#pragma once

#include "core/appintents/button_action.hpp"
#include "core/model/widget_snapshot.hpp"

#include <string>

namespace tavrin::host {

// What a screen reader says of a habit's control beyond the habit's name: done
// or not; for a count, the count and its target; for a duration, the minutes.
// Empty for a control of no habit in `snapshot`, or without one.
std::string describeControl(const WidgetSnapshot* snapshot, const ButtonAction& action);

} // namespace tavrin::host
