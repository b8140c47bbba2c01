#pragma once

#include "app/commands/command_context.hpp"
#include "app/commands/habit_fields.hpp"

#include <span>

namespace tavrin::app {

// Whether two names are the same, ignoring the case of ASCII letters.
bool sameName(std::string_view left, std::string_view right);

// Refuses `name` for the habit `self` when another of `habits` has it, in any
// case; the refusal names `field`, the option or field that gave the name.
[[nodiscard]] Result<void, FieldError> checkNameUnused(std::span<const Habit> habits,
                                                       const UUID& self, std::string_view name,
                                                       std::string_view field);

// The habit a command names: by its id (in either case), by its name
// (ignoring case), or by the start of its id when only one habit's id starts
// so. Says which when none or several match.
Step<Habit> findHabit(CommandContext& context, std::string_view reference);

} // namespace tavrin::app
