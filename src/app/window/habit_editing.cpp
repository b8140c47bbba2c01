/*
 * Carries out the window's changes to habits: it checks what the form holds, writes the store and
 * then publishes to the widget. Changes to one existing habit go through changeHabit, which reads
 * the habit, runs the change and publishes; add and move do their own reading and writing but end
 * in publish as well. Failures of the store and of field parsing are turned into an EditingFailure
 * by the fail overloads. Today is worked out afresh from the store's hour and the shifted clock
 * whenever it is needed.
 */
#include "app/window/habit_editing.hpp"

#include "app/commands/habit_fields.hpp"
#include "app/commands/habit_lookup.hpp"
#include "app/publishing/press_effect.hpp"
#include "app/publishing/snapshot_builder.hpp"
#include "app/publishing/synchronizer.hpp"
#include "app/store/day_clock.hpp"
#include "app/store/store_location.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace tavrin::app {

namespace {

tl::unexpected<EditingFailure> fail(std::string message)
{
    return tl::unexpected(EditingFailure{std::move(message)});
}

tl::unexpected<EditingFailure> fail(const StoreFailure& failure)
{
    return fail(failure.description);
}

// The form has no options: "--target" is its "target" field.
tl::unexpected<EditingFailure> fail(const FieldError& error)
{
    // A field without dashes, such as the "name" that apply passes, is kept as it is.
    std::string_view field = error.field;
    if (field.starts_with("--"))
        field.remove_prefix(2);
    return fail(fmt::format("{}: {}", field, error.reason));
}

// Sets `out` from what was parsed, or says which field was refused.
template <class Value>
Result<void, EditingFailure> take(Result<Value, FieldError> parsed, Value& out)
{
    // On a refusal `out` keeps its earlier value.
    if (!parsed)
        return fail(parsed.error());
    out = std::move(*parsed);
    return {};
}

Result<void, EditingFailure> stored(const Result<void, StoreFailure>& result)
{
    if (!result)
        return fail(result.error());
    return {};
}

} // namespace

// The order matters: the directory has to exist before the store can create its file in it.
Result<HabitEditing, EditingFailure> HabitEditing::open(FileManager fileManager,
                                                        std::chrono::microseconds clockOffset)
{
    auto file = defaultStoreFile();
    if (!file)
        return fail(file.error());
    if (auto prepared = prepareStoreDirectory(*file); !prepared)
        return fail(prepared.error());
    auto store = HabitStore::open(*file);
    if (!store)
        return fail(store.error());
    return HabitEditing(std::move(*store), std::move(fileManager), clockOffset);
}

// The hour is read from the store on each call, so a changed day start takes effect without
// reopening.
Result<std::int64_t, EditingFailure> HabitEditing::today() const
{
    auto hour = m_store.dayStartHour();
    if (!hour)
        return fail(hour.error());
    return DayClock(*hour).dayOf(now());
}

// Tells a failed lookup from a habit that is gone, which can happen when something else changes
// the store while the window still lists it.
Result<Habit, EditingFailure> HabitEditing::existing(const UUID& id) const
{
    auto habit = m_store.habit(id);
    if (!habit)
        return fail(habit.error());
    if (!*habit)
        return fail(fmt::format("habit {}: it was removed meanwhile", id.uuidString()));
    return **habit;
}

// Finds today once, before the loop, so that all rows speak of the same day even if it turns over
// meanwhile.
Result<std::vector<HabitRow>, EditingFailure> HabitEditing::rows()
{
    auto day = today();
    if (!day)
        return tl::unexpected(day.error());
    auto habits = m_store.habits(ArchivedHabits::excluded);
    if (!habits)
        return fail(habits.error());
    std::vector<HabitRow> rows;
    for (auto& habit : *habits) {
        auto progress = m_store.progress(habit.id, *day);
        if (!progress)
            return fail(progress.error());
        // A habit created after today, possible when the clock is set back, is not due. This is
        // worked out before the habit is moved into its row.
        const bool due = isDueOn(habit, *day) && habit.createdDay <= *day;
        rows.push_back({std::move(habit), due, *progress});
    }
    return rows;
}

Result<HabitDraft, EditingFailure> HabitEditing::newDraft()
{
    // Archived habits count towards the colour too. A store holding colorCount habits starts again
    // at colour 0.
    auto habits = m_store.habits(ArchivedHabits::included);
    if (!habits)
        return fail(habits.error());
    HabitDraft draft;
    draft.icon = defaultHabitIcon;
    // New habits take the widget's colours in turn, as `tavrin add` gives them.
    draft.colorIndex = static_cast<std::int64_t>(habits->size()) % colorCount;
    return draft;
}

HabitDraft HabitEditing::draftOf(const Habit& habit)
{
    // Filled by position, so the values must stay in the order of HabitDraft's fields.
    return {habit.name,      habit.kind,    std::to_string(habit.target),
            habit.unit,      habit.icon,    habit.colorIndex,
            habit.usesTimer, habit.weekdays};
}

// Checks the draft and copies it into the habit. The last check, checkHabit, runs after the fields
// are set, so on failure the habit may already be changed; callers pass their own copy and drop it
// then. Id, position, archived flag and creation day are not touched.
Result<void, EditingFailure> HabitEditing::apply(Habit& habit, const HabitDraft& draft,
                                                 const std::vector<Habit>& others) const
{
    auto name = parseName(draft.name);
    if (!name)
        return fail(name.error());
    // When editing, `others` contains the habit itself, so its id is passed along with the name.
    if (auto unused = checkNameUnused(others, habit.id, *name, "name"); !unused)
        return fail(unused.error());
    const bool counted =
        draft.kind == WidgetHabit::Kind::count || draft.kind == WidgetHabit::Kind::duration;
    std::int64_t target = 1;
    std::string unit;
    std::string icon;
    // In the form's order, so the first field refused is the one named. A
    // check or an avoid habit has no amount: its target is 1.
    const Result<void, EditingFailure> reads[] = {
        counted ? take(parseTarget(draft.target), target) : Result<void, EditingFailure>(),
        take(parseUnit(draft.unit), unit),
        take(parseIcon(draft.icon), icon),
    };
    for (const auto& read : reads)
        if (!read)
            return read;
    if (draft.colorIndex < 0 || draft.colorIndex >= colorCount)
        return fail(
            fmt::format("colour: {} is not from 0 to {}", draft.colorIndex, colorCount - 1));
    if (draft.weekdays == 0)
        return fail("days: no day is chosen");
    habit.name = *name;
    habit.kind = draft.kind;
    habit.target = target;
    // A duration with no unit gets durationUnit, a count or duration keeps what was typed, and the
    // other kinds lose theirs.
    habit.unit = unit.empty() && draft.kind == WidgetHabit::Kind::duration
                     ? std::string(durationUnit)
                     : (counted ? unit : std::string());
    habit.icon = icon;
    habit.colorIndex = draft.colorIndex;
    // Only a duration can use a timer; a draft switched from duration to count stores false even
    // if the box was left ticked.
    habit.usesTimer = draft.usesTimer && draft.kind == WidgetHabit::Kind::duration;
    habit.weekdays = draft.weekdays;
    if (auto checked = checkHabit(habit); !checked)
        return fail(checked.error());
    return {};
}

// Archived habits are included in the name check. The habit returned is the one store.add gave
// back, not the local one.
Result<Habit, EditingFailure> HabitEditing::add(const HabitDraft& draft)
{
    auto others = m_store.habits(ArchivedHabits::included);
    if (!others)
        return fail(others.error());
    auto day = today();
    if (!day)
        return tl::unexpected(day.error());
    Habit habit;
    // The id is set before apply, which hands it to the name check.
    habit.id = UUID::random();
    if (auto applied = apply(habit, draft, *others); !applied)
        return tl::unexpected(applied.error());
    habit.createdDay = *day;
    auto added = m_store.add(habit);
    if (!added)
        return fail(added.error());
    // The habit is already stored here and stays so if publishing fails.
    if (auto published = publish(); !published)
        return tl::unexpected(published.error());
    return *added;
}

Result<void, EditingFailure> HabitEditing::edit(const UUID& id, const HabitDraft& draft)
{
    // Starts from the stored habit, so whatever the draft does not hold, such as the position and
    // creation day, is kept.
    return changeHabit(id, [&](Habit& habit) -> Result<void, EditingFailure> {
        auto others = m_store.habits(ArchivedHabits::included);
        if (!others)
            return fail(others.error());
        if (auto applied = apply(habit, draft, *others); !applied)
            return applied;
        return stored(m_store.update(habit));
    });
}

// Swaps places with the next visible habit in the given direction. At the edge of the list it
// succeeds without writing or publishing.
Result<void, EditingFailure> HabitEditing::move(const UUID& id, MoveDirection direction)
{
    auto habits = m_store.habits(ArchivedHabits::excluded);
    if (!habits)
        return fail(habits.error());
    const auto found = std::ranges::find(*habits, id, &Habit::id);
    if (found == habits->end())
        return fail(fmt::format("habit {}: it was removed or archived meanwhile", id.uuidString()));
    const bool atEdge =
        direction == MoveDirection::up ? found == habits->begin() : found + 1 == habits->end();
    if (atEdge)
        return {};
    auto neighbour = direction == MoveDirection::up ? found - 1 : found + 1;
    // Archived habits keep their places between; a swap of the two places
    // moves the habit past its visible neighbour only.
    std::swap(found->position, neighbour->position);
    // Swapping equal places would change nothing, so the moved habit steps one past: with both at
    // 4, moving up gives 3 and 4.
    if (found->position == neighbour->position)
        found->position += direction == MoveDirection::up ? -1 : 1;
    // Both places are committed together, so the store never keeps just one half of the swap.
    // Publishing waits until after the commit.
    auto transaction = Transaction::begin(m_store.database());
    if (!transaction)
        return fail(transaction.error());
    for (const Habit* changed : {&*found, &*neighbour})
        if (auto update = stored(m_store.update(*changed)); !update)
            return update;
    if (auto committed = stored(transaction->commit()); !committed)
        return committed;
    return publish();
}

// The change gets a copy of the habit and must write to the store itself; what it alters only in
// the copy is lost. If it fails, nothing is published.
Result<void, EditingFailure>
HabitEditing::changeHabit(const UUID& id,
                          const std::function<Result<void, EditingFailure>(Habit&)>& change)
{
    auto habit = existing(id);
    if (!habit)
        return tl::unexpected(habit.error());
    if (auto changed = change(*habit); !changed)
        return changed;
    return publish();
}

// Only the flag is set: the habit leaves rows() but is still among those a new name is checked
// against.
Result<void, EditingFailure> HabitEditing::archive(const UUID& id)
{
    return changeHabit(id, [&](Habit& habit) {
        habit.archived = true;
        return stored(m_store.update(habit));
    });
}

// The habit is only read here, to work out the next progress from today's; what gets written is
// the day's progress.
Result<void, EditingFailure> HabitEditing::press(const UUID& id)
{
    return changeHabit(id, [&](Habit& habit) -> Result<void, EditingFailure> {
        auto day = today();
        if (!day)
            return tl::unexpected(day.error());
        auto before = m_store.progress(id, *day);
        if (!before)
            return fail(before.error());
        return stored(m_store.setProgress(id, *day, progressAfterPress(habit, *before)));
    });
}

// Each change ends here. A failure is worded as the widget's, because the change itself is in the
// store by then.
Result<void, EditingFailure> HabitEditing::publish()
{
    auto synced = synchronize(m_store, m_fileManager, now(), localWeekdayInitials());
    if (!synced)
        return fail(fmt::format("the widget was not updated: {}", synced.error().description));
    return {};
}

} // namespace tavrin::app
