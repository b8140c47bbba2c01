/*
 * Adds, lists, archives and removes habits, and publishes on request. The commands that change
 * something follow one path: find or build the habit, check it, write it to the store, say so,
 * then publish quietly. Because the store is written first, a failed publication gives a failing
 * status but does not undo the change. Listing reads the store and publishes nothing. Each
 * command's table entry states how many operands it takes, and the run functions rely on that when
 * they read the first one.
 */
#include "app/commands/habit_commands.hpp"

#include "app/commands/command_context.hpp"
#include "app/commands/habit_fields.hpp"
#include "app/commands/habit_lookup.hpp"

#include <array>
#include <cstdio>
#include <fmt/format.h>
#include <functional>

namespace tavrin::app {

namespace {

// An answer longer than this is no "yes".
constexpr std::size_t longestAnswer = 16;

constexpr std::array addOptions{
    OptionSpec{"--kind", "KIND", "check (default), count, duration or avoid"},
    OptionSpec{"--target", "N", "times for a count, minutes for a duration (default 1)"},
    OptionSpec{"--unit", "TEXT", "the target's unit, such as \"glasses\""},
    OptionSpec{"--icon", "ICON", "sf:SYMBOL or emoji:TEXT (default sf:checkmark.circle.fill)"},
    OptionSpec{"--color", "N", "colour index 0 to 9 (default: the next after the last habit's)"},
    OptionSpec{"--days", "DAYS", "daily (default), weekdays, weekends or mon,tue,..."},
    OptionSpec{"--timer", "", "a duration timed by the application; a widget press leaves it"},
};
constexpr std::array listOptions{
    OptionSpec{"--all", "", "list archived habits too"},
};
constexpr std::array archiveOptions{
    OptionSpec{"--restore", "", "bring an archived habit back"},
};
constexpr std::array removeOptions{
    OptionSpec{"--yes", "", "remove without asking"},
};

// Reads every option of `add` into a new habit; the first refusal stops.
Result<Habit, FieldError> habitFromOptions(const CommandArguments& arguments,
                                           std::int64_t habitCount)
{
    // The id is made here and not by the store, so the new habit can already be told apart from
    // the existing ones when its name is checked.
    Habit habit;
    habit.id = UUID::random();
    habit.icon = defaultHabitIcon;
    // New habits take the widget's colours in turn.
    habit.colorIndex = habitCount % colorCount;
    habit.usesTimer = arguments.has("--timer");
    // front() needs at least one operand, which the minimum of 1 in addCommand guarantees.
    auto name = parseName(arguments.operands.front());
    if (!name)
        return tl::unexpected(name.error());
    habit.name = *name;
    // In this order: a duration's unit is minutes unless --unit says otherwise.
    const std::function<Result<void, FieldError>()> steps[] = {
        [&] { return readOption(arguments, "--kind", parseKind, habit.kind); },
        [&] { return readOption(arguments, "--target", parseTarget, habit.target); },
        [&] {
            // Depends on the --kind step having run. The default is set before --unit is read, so
            // a given unit replaces it: `--kind duration` alone gets durationUnit, and the other
            // kinds start with no unit.
            habit.unit = habit.kind == WidgetHabit::Kind::duration ? durationUnit : "";
            return readOption(arguments, "--unit", parseUnit, habit.unit);
        },
        [&] { return readOption(arguments, "--icon", parseIcon, habit.icon); },
        [&] { return readOption(arguments, "--color", parseColorIndex, habit.colorIndex); },
        [&] { return readOption(arguments, "--days", parseWeekdays, habit.weekdays); },
        [&] { return checkHabit(habit); },
    };
    // The last step, checkHabit, sees the finished combination of kind, target, unit and the rest.
    // No step touches the store, so a refusal leaves nothing behind.
    for (const auto& step : steps)
        if (auto read = step(); !read)
            return tl::unexpected(read.error());
    return habit;
}

int runAdd(CommandContext& context)
{
    auto store = openStore(context);
    if (!store)
        return store.error().exitStatus;
    // Archived habits are included because their names stay taken, and because their number also
    // counts towards the default colour.
    auto existing = store->get().habits(ArchivedHabits::included);
    if (!existing)
        return report(context, exitSystemFailure, existing.error().description).exitStatus;
    auto habit = habitFromOptions(context.arguments, static_cast<std::int64_t>(existing->size()));
    if (!habit)
        return report(context, exitUsage, describe(habit.error())).exitStatus;
    // A name already in use is a refused request and gives exitFailure, unlike a badly written
    // option, which is a usage error.
    if (auto unused = checkNameUnused(*existing, habit->id, habit->name, "name"); !unused)
        return report(context, exitFailure, describe(unused.error())).exitStatus;
    auto clock = dayClock(context);
    if (!clock)
        return clock.error().exitStatus;
    // Uses the store's day start and the context's time, so --now counts too. If days begin at 3,
    // a habit added at 1:30 on Saturday is created on Friday.
    habit->createdDay = clock->dayOf(context.now);
    auto added = store->get().add(*habit);
    if (!added)
        return report(context, exitSystemFailure, added.error().description).exitStatus;
    // Prints the habit that the store returned, not the one handed to it.
    fmt::print("added {} \"{}\" ({})\n", added->id.uuidString(), added->name,
               toString(added->kind));
    return publishChanges(context, true);
}

int runList(CommandContext& context)
{
    auto store = openStore(context);
    if (!store)
        return store.error().exitStatus;
    auto habits = store->get().habits(context.arguments.has("--all") ? ArchivedHabits::included
                                                                     : ArchivedHabits::excluded);
    if (!habits)
        return report(context, exitSystemFailure, habits.error().description).exitStatus;
    // The widths are minimums: a longer unit or list of days is printed whole and pushes the rest
    // of its line to the right. The name has no width and comes after the aligned columns.
    for (const auto& habit : *habits)
        fmt::print("{}  {:<8} {:>4} {:<8} {:<20} {}{}  {}\n", habit.id.uuidString(),
                   toString(habit.kind), habit.target, habit.unit, describeWeekdays(habit.weekdays),
                   habit.name, habit.archived ? " (archived)" : "", habit.usesTimer ? "timer" : "");
    return exitSuccess;
}

int runArchive(CommandContext& context)
{
    auto habit = findHabit(context, context.arguments.operands.front());
    if (!habit)
        return habit.error().exitStatus;
    // Sets the state instead of toggling it, so archiving an archived habit leaves it archived,
    // and --restore on an active one changes nothing.
    habit->archived = !context.arguments.has("--restore");
    // The store is used directly because findHabit has opened it by then.
    if (auto stored = context.store->update(*habit); !stored)
        return report(context, exitSystemFailure, stored.error().description).exitStatus;
    fmt::print("{} \"{}\"\n", habit->archived ? "archived" : "restored", habit->name);
    return publishChanges(context, true);
}

// Asks on the terminal; anything but y or yes, or no answer, is no.
bool confirmed(std::string_view question)
{
    fmt::print("{} [y/N] ", question);
    // The question ends without a newline, so it could stay in the buffer while the program waits
    // for the answer.
    std::fflush(stdout);
    std::array<char, longestAnswer> answer{};
    // End of input or a read error counts as no, so a script without input removes nothing unless
    // it gives --yes.
    if (!std::fgets(answer.data(), static_cast<int>(answer.size()), stdin))
        return false;
    const std::string_view text(answer.data());
    // The newline is part of the comparison. fgets keeps at most 15 characters here, so a longer
    // answer arrives without its newline and matches nothing; neither does a "yes" cut off by the
    // end of input.
    return text == "y\n" || text == "yes\n" || text == "Y\n" || text == "YES\n";
}

int runRemove(CommandContext& context)
{
    auto habit = findHabit(context, context.arguments.operands.front());
    if (!habit)
        return habit.error().exitStatus;
    // The length is read before the removal, for the question. It is read with --yes as well, so a
    // failure here stops the command before anything is deleted.
    auto days = context.store->historyLength(habit->id);
    if (!days)
        return report(context, exitSystemFailure, days.error().description).exitStatus;
    // With --yes the second condition is not evaluated, so nothing is asked and standard input is
    // left unread. A refusal returns before the store is changed and without publishing.
    if (!context.arguments.has("--yes") &&
        !confirmed(fmt::format("Remove \"{}\" and its {} day(s) of history for good?", habit->name,
                               *days)))
        return report(context, exitFailure, "nothing was removed (--yes removes without asking)")
            .exitStatus;
    if (auto removed = context.store->remove(habit->id); !removed)
        return report(context, exitSystemFailure, removed.error().description).exitStatus;
    fmt::print("removed \"{}\"\n", habit->name);
    return publishChanges(context, true);
}

int runPublish(CommandContext& context)
{
    // Not quiet, so the numbers of applied, dropped and waiting presses are printed; the commands
    // that change a habit leave them out.
    return publishChanges(context, false);
}

} // namespace

const AppCommand& addCommand()
{
    // Static because the command table keeps its address for the whole run. The options are a span
    // over addOptions, which has to live as long.
    static const AppCommand command{
        "add",
        "NAME",
        "Add a habit.",
        "The habit is due from today on the days --days names, and is listed after the others.\n"
        "No two habits may share a name, in any case.",
        addOptions,
        1,
        1,
        &runAdd};
    return command;
}

const AppCommand& listCommand()
{
    // Takes no operands, so `tavrin list water` is refused as an unexpected argument instead of
    // being read as a filter.
    static const AppCommand command{"list",
                                    "",
                                    "List the habits in their order.",
                                    "One line each: id, kind, target, unit, days, name.",
                                    listOptions,
                                    0,
                                    0,
                                    &runList};
    return command;
}

const AppCommand& archiveCommand()
{
    // One operand exactly, which runArchive reads without checking.
    static const AppCommand command{
        "archive",
        "HABIT",
        "Archive a habit, keeping its history.",
        "An archived habit leaves the widget and the day's totals; --restore brings it back.",
        archiveOptions,
        1,
        1,
        &runArchive};
    return command;
}

const AppCommand& removeCommand()
{
    static const AppCommand command{
        "remove",
        "HABIT",
        "Remove a habit and its whole history.",
        "Asks first on standard input; any answer but y or yes, or none, keeps the habit.",
        removeOptions,
        1,
        1,
        &runRemove};
    return command;
}

const AppCommand& publishCommand()
{
    // Has no options of its own; the shared ones, such as --container and --now, still apply.
    static const AppCommand command{
        "publish",
        "",
        "Apply the widget's parked presses and publish the day's snapshot.",
        "Each press parked in the widget is applied once, to the day it was made on, and\n"
        "removed from the queue as the snapshot that includes it is published; a press for a\n"
        "day not begun yet stays parked. Every command that changes a habit does this too.",
        {},
        0,
        0,
        &runPublish};
    return command;
}

} // namespace tavrin::app
