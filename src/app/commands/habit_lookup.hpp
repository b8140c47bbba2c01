#pragma once

#include "app/commands/command_context.hpp"

namespace tavrin::app {

// The habit a command names: by its id (in either case), by its name
// (ignoring case), or by the start of its id when only one habit's id starts
// so. Says which when none or several match.
// Whether two names are the same, ignoring the case of ASCII letters.
bool sameName(std::string_view left, std::string_view right);

Step<Habit> findHabit(CommandContext& context, std::string_view reference);

} // namespace tavrin::app
