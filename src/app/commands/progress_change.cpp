/*
 * Works out a day's new progress from a habit's kind and writes it to the store. addProgress only
 * computes, and refuses avoid habits; storeProgress does the writing.
 */
#include "app/commands/progress_change.hpp"

#include <limits>

namespace tavrin::app {

using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

ProgressChange addProgress(const Habit& habit, DayProgress progress,
                           std::optional<std::int64_t> amount)
{
    switch (habit.kind) {
    case Kind::check:
        return DayProgress{1, State::done};
    case Kind::avoid:
        return tl::unexpected(std::string(
            "is an avoid habit: it is kept by itself, and `tavrin slip` records a slip"));
    case Kind::count:
    case Kind::duration:
        break;
    }
    // Without an amount, a count grows by 1 and a duration by its whole target.
    const std::int64_t added = amount.value_or(habit.kind == Kind::count ? 1 : habit.target);
    // A sum too large for 64 bits stays at the largest value instead of wrapping round.
    if (__builtin_add_overflow(progress.value, added, &progress.value))
        progress.value = std::numeric_limits<std::int64_t>::max();
    progress.state = progress.value >= habit.target ? State::done : State::open;
    return progress;
}

Result<void, StoreFailure> storeProgress(HabitStore& store, Habit habit, std::int64_t day,
                                         const DayProgress& progress)
{
    // A habit's history starts at its created day, so that day moves back first; if this fails, no
    // progress is written.
    if (day < habit.createdDay) {
        habit.createdDay = day;
        if (auto updated = store.update(habit); !updated)
            return updated;
    }
    return store.setProgress(habit.id, day, progress);
}

} // namespace tavrin::app
