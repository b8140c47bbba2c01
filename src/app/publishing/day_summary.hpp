#pragma once

#include "app/store/habit.hpp"

#include <optional>
#include <string>

namespace tavrin::app {

// The rules a snapshot's numbers follow, in one place (docs/integration.md
// gives them for other applications):
// - a habit counts towards a day's `due` when it is due that weekday, was
//   added by then, and is not an avoid habit (an avoid habit never becomes
//   done, so counting it would keep a day from being all done);
// - it counts towards `done` when it also is done that day;
// - a finished day's history word is "none" for a day the habit was not due,
//   "done", "skipped" or "slipped" by its state, "done" for an avoid habit
//   left open (kept), and "missed" for any other habit left open.
bool countsTowardsDue(const Habit& habit, std::int64_t day);
bool countsAsDone(const Habit& habit, std::int64_t day, const DayProgress& progress);
std::string historyWord(const Habit& habit, std::int64_t day, const DayProgress& progress);

// Whether a finished day's word adds one to a streak, leaves it as it is
// (a day the habit was not due, or skipped), or ends it.
enum class StreakStep { extends, passes, ends };
StreakStep streakStep(const std::string& word);

} // namespace tavrin::app
