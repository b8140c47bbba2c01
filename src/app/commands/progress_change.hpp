#pragma once

#include "app/store/habit_store.hpp"

#include <optional>
#include <string>

namespace tavrin::app {

// What a command does to a day's progress, or why it does not apply to the
// habit (a sentence that follows its name).
using ProgressChange = Result<DayProgress, std::string>;

// A check done; a count up by `amount` (1 by default) and a duration by
// `amount` minutes (its whole target by default), each done at its target.
ProgressChange addProgress(const Habit& habit, DayProgress progress,
                           std::optional<std::int64_t> amount);

// Stores the day's progress; a day before the habit was added makes it older,
// so that the day counts in its history. The caller holds the transaction.
[[nodiscard]] Result<void, StoreFailure>
storeProgress(HabitStore& store, Habit habit, std::int64_t day, const DayProgress& progress);

} // namespace tavrin::app
