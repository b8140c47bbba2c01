/*
 * Changes the chosen fields of one habit and, if asked, its place in the list. The new version is
 * built and checked on a copy, then compared with the other habits and the running timer, and only
 * then written. The edit and the renumbering that a move causes share one transaction, so other
 * habits' places are not committed without the edit. Publishing follows the commit, and a failure
 * there leaves the edit stored.
 */
#include "app/commands/edit_command.hpp"

#include "app/commands/command_context.hpp"
#include "app/commands/habit_fields.hpp"
#include "app/commands/habit_lookup.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <functional>

namespace tavrin::app {

namespace {

constexpr std::array editOptions{
    OptionSpec{"--name", "TEXT", "call it TEXT"},
    OptionSpec{"--icon", "ICON", "sf:SYMBOL or emoji:TEXT"},
    OptionSpec{"--color", "N", "colour index 0 to 9"},
    OptionSpec{"--target", "N", "times for a count, minutes for a duration"},
    OptionSpec{"--unit", "TEXT", "the target's unit (empty for none)"},
    OptionSpec{"--timer", "", "time a duration with `tavrin timer`"},
    OptionSpec{"--no-timer", "", "let a press in the widget mark a duration done"},
    OptionSpec{"--days", "DAYS", "daily, weekdays, weekends or mon,tue,..."},
    OptionSpec{"--position", "N", "move it to place N of `tavrin list` (1 is first)"},
};

// Derived from the option table, so each option added there also counts as a change in runEdit and
// is named in its message.
std::vector<std::string_view> changingOptions()
{
    std::vector<std::string_view> names;
    for (const auto& option : editOptions)
        names.push_back(option.name);
    return names;
}

Result<std::int64_t, FieldError> parsePosition(std::string_view text)
{
    std::int64_t place = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), place);
    // There is no upper limit here: moveHabit puts a habit with a place beyond the last one at the
    // end.
    if (error != std::errc{} || end != text.data() + text.size() || place < 1)
        return tl::unexpected(
            FieldError{"--position", fmt::format("\"{}\" is not a whole number above 0", text)});
    return place;
}

Result<Habit, FieldError> editedHabit(const CommandArguments& arguments, Habit habit)
{
    if (arguments.has("--timer") && arguments.has("--no-timer"))
        return tl::unexpected(FieldError{"--timer", "--timer and --no-timer contradict"});
    // After the contradiction check at most one of the two flags is given, so the presence of
    // --timer alone decides the value. With neither flag the habit keeps its setting.
    if (arguments.has("--timer") || arguments.has("--no-timer"))
        habit.usesTimer = arguments.has("--timer");
    // The steps write into the local copy in turn, and the first refusal ends the edit. checkHabit
    // has to stay last, since it judges the fields together, after every option has been read.
    const std::function<Result<void, FieldError>()> steps[] = {
        [&] { return readOption(arguments, "--name", parseName, habit.name); },
        [&] { return readOption(arguments, "--icon", parseIcon, habit.icon); },
        [&] { return readOption(arguments, "--color", parseColorIndex, habit.colorIndex); },
        [&] { return readOption(arguments, "--target", parseTarget, habit.target); },
        [&] { return readOption(arguments, "--unit", parseUnit, habit.unit); },
        [&] { return readOption(arguments, "--days", parseWeekdays, habit.weekdays); },
        [&] { return checkHabit(habit); },
    };
    for (const auto& step : steps)
        if (auto read = step(); !read)
            return tl::unexpected(read.error());
    return habit;
}

// Puts the habit before the habit at `place` among those `tavrin list` shows,
// or after the last; archived habits keep their places around it.
Result<void, StoreFailure> moveHabit(HabitStore& store, const Habit& moved, std::int64_t place)
{
    auto habits = store.habits(ArchivedHabits::included);
    if (!habits)
        return tl::unexpected(habits.error());
    // The habit leaves the list before places are counted and before end() is taken, since erasing
    // invalidates iterators. Counting with it still present would put a habit that moves down one
    // place too early.
    std::erase_if(*habits, [&](const Habit& habit) { return habit.id == moved.id; });
    auto before = habits->end();
    std::int64_t listed = 0;
    // Archived habits are passed over without being counted. With A, X (archived), B and C, moving
    // C to place 2 leaves A, X, B; B is the second one counted, so the result is A, X, C, B.
    for (auto habit = habits->begin(); habit != habits->end(); ++habit)
        if (!habit->archived && ++listed == place) {
            before = habit;
            break;
        }
    habits->insert(before, moved);
    for (std::size_t index = 0; index < habits->size(); ++index) {
        Habit& habit = (*habits)[index];
        // Writes only the habits whose number changes, and the moved one in any case. If A, X, B
        // and C held 0 to 3, the order A, X, C, B leaves A and X alone and writes C as 2 and B as
        // 3. The moved habit is the edited copy, so writing it again keeps the new fields.
        if (habit.position == static_cast<std::int64_t>(index) && habit.id != moved.id)
            continue;
        habit.position = static_cast<std::int64_t>(index);
        if (auto updated = store.update(habit); !updated)
            return updated;
    }
    return {};
}

int runEdit(CommandContext& context)
{
    const auto& arguments = context.arguments;
    if (std::ranges::none_of(changingOptions(),
                             [&](std::string_view option) { return arguments.has(option); }))
        return report(context, exitUsage,
                      fmt::format("nothing to change: give one of {}",
                                  fmt::join(changingOptions(), ", ")))
            .exitStatus;
    // Read apart from the other fields because a move also renumbers other habits, and before the
    // store is needed, so a bad number is refused early.
    auto position = std::optional<std::int64_t>{};
    if (auto read = readOption(arguments, "--position", parsePosition, position); !read)
        return report(context, exitUsage, describe(read.error())).exitStatus;
    auto habit = findHabit(context, arguments.operands.front());
    if (!habit)
        return habit.error().exitStatus;
    auto edited = editedHabit(arguments, *habit);
    if (!edited)
        return report(context, exitUsage, describe(edited.error())).exitStatus;
    // Relies on findHabit having opened the store; the optional is dereferenced without a check.
    HabitStore& store = *context.store;
    auto others = store.habits(ArchivedHabits::included);
    if (!others)
        return report(context, exitSystemFailure, others.error().description).exitStatus;
    // The list still contains the habit being edited, so its id goes along to tell it from the
    // others.
    if (auto unused = checkNameUnused(*others, edited->id, edited->name, "--name"); !unused)
        return report(context, exitFailure, describe(unused.error())).exitStatus;
    auto timer = store.timerStart(edited->id);
    if (!timer)
        return report(context, exitSystemFailure, timer.error().description).exitStatus;
    // A habit may not give up its timer while that timer runs. This is checked before the
    // transaction begins, so a refusal writes nothing.
    if (*timer && !edited->usesTimer)
        return report(context, exitFailure,
                      fmt::format("--no-timer: the timer of \"{}\" runs; stop it first (tavrin "
                                  "timer stop)",
                                  edited->name))
            .exitStatus;

    // From here on, each early return leaves the transaction uncommitted, including one halfway
    // through the renumbering in moveHabit.
    auto transaction = Transaction::begin(store.database());
    if (!transaction)
        return report(context, exitSystemFailure, transaction.error().description).exitStatus;
    // The edit is written first with the old position; moveHabit then writes the same edited copy
    // with its new one.
    if (auto updated = store.update(*edited); !updated)
        return report(context, exitSystemFailure, updated.error().description).exitStatus;
    if (position)
        if (auto moved = moveHabit(store, *edited, *position); !moved)
            return report(context, exitSystemFailure, moved.error().description).exitStatus;
    if (auto committed = transaction->commit(); !committed)
        return report(context, exitSystemFailure, committed.error().description).exitStatus;
    fmt::print("edited \"{}\"\n", edited->name);
    return publishChanges(context, true);
}

} // namespace

const AppCommand& editCommand()
{
    static const AppCommand command{
        "edit",
        "HABIT",
        "Change a habit's name, look, target, timer use, days or place.",
        "Only the fields given change. A habit's kind stays, since its history is measured\n"
        "by it; days already recorded keep their state. A duration that uses a timer keeps\n"
        "it while the timer runs. HABIT is a habit's name, its id, or the start of its id.",
        editOptions,
        1,
        1,
        &runEdit};
    return command;
}

} // namespace tavrin::app
