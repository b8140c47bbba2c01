#pragma once

#include "app/window/habit_editing.hpp"

#include <optional>
#include <string>

namespace tavrin::app {

// How far the habit is today, in words: "Done", "3 of 8 glasses, not done",
// "Not due today".
std::string describeProgress(const HabitRow& row);

// The press button's label for what a press does to the habit now, by the
// widget's own table; none where a press changes nothing.
std::optional<std::string> pressLabel(const HabitRow& row);

} // namespace tavrin::app
