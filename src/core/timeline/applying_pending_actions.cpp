#include "core/timeline/applying_pending_actions.hpp"

#include "core/foundation/uuid.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace tavrin {

namespace {

// The file is the main application's; counts at the edge of the range stay
// there instead of wrapping.
std::int64_t saturatingAdd(std::int64_t value, std::int64_t change)
{
    std::int64_t sum;
    if (__builtin_add_overflow(value, change, &sum))
        return change > 0 ? std::numeric_limits<std::int64_t>::max()
                          : std::numeric_limits<std::int64_t>::min();
    return sum;
}

void press(WidgetHabit& habit)
{
    using Kind = WidgetHabit::Kind;
    using State = WidgetHabit::State;

    // A press first brings a skipped habit of any kind back, and does nothing else.
    if (habit.state == State::skipped) {
        habit.state = State::open;
        return;
    }
    bool wasDone = habit.state == State::done;
    switch (habit.kind) {
    case Kind::check:
        habit.state = wasDone ? State::open : State::done;
        habit.value = wasDone ? 0 : 1;
        break;
    case Kind::count:
        // Counts only go up, also past the target.
        habit.value = saturatingAdd(habit.value, 1);
        if (habit.value >= habit.target)
            habit.state = State::done;
        break;
    case Kind::duration:
        // A timed duration is measured by the main application's timer.
        if (habit.usesTimer)
            break;
        habit.state = wasDone ? State::open : State::done;
        habit.value = wasDone ? 0 : habit.target;
        break;
    case Kind::avoid:
        break;
    }
}

} // namespace

WidgetSnapshot applyingPendingActions(WidgetSnapshot snapshot,
                                      std::span<const PendingWidgetAction> actions)
{
    // Two habits may share an id; a press goes to the first.
    std::unordered_map<UUID, std::size_t, UUIDHash> firstHabitWithID;
    firstHabitWithID.reserve(snapshot.habits.size());
    for (std::size_t index = 0; index < snapshot.habits.size(); ++index)
        firstHabitWithID.try_emplace(snapshot.habits[index].id, index);

    // The running total is clamped only at the end, so presses that go past
    // `due` and back cancel.
    std::int64_t done = snapshot.done;
    for (const PendingWidgetAction& action : actions) {
        if (action.day != snapshot.day)
            continue;
        auto found = firstHabitWithID.find(action.habitID);
        if (found == firstHabitWithID.end())
            continue;
        WidgetHabit& habit = snapshot.habits[found->second];
        bool wasDone = habit.state == WidgetHabit::State::done;
        press(habit);
        bool isDone = habit.state == WidgetHabit::State::done;
        if (wasDone != isDone)
            done = saturatingAdd(done, isDone ? 1 : -1);
    }

    snapshot.done = std::max<std::int64_t>(std::min(done, snapshot.due), 0);
    auto today =
        std::ranges::find_if(snapshot.week, [](const WidgetDay& day) { return day.isToday; });
    if (today != snapshot.week.end())
        today->done = snapshot.done;
    return snapshot;
}

} // namespace tavrin
