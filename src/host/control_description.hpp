#pragma once

#include "core/appintents/button_action.hpp"
#include "core/model/widget_snapshot.hpp"

#include <string>

namespace tavrin::host {

// What a screen reader says of a control beyond its name: the face's
// description of the habit whose toggle the action runs. Empty for an action
// of another intent, for a habit not in `snapshot`, or without a snapshot.
std::string describeControl(const WidgetSnapshot* snapshot, const ButtonAction& action);

} // namespace tavrin::host
