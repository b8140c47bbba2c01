/*
 * Shows a day's habits and changes one habit's progress on a day from the command line. The
 * changing handlers differ in the function they hand to changeProgress, which looks up the habit
 * and the day, reads the stored progress, lets that function turn it into the new progress or
 * refuse, stores the result in a transaction and then publishes. runToday changes no progress: it
 * builds the day's snapshot and prints it. The accessors at the end tie the handlers to their
 * names, help, options and number of operands.
 */
#include "app/commands/progress_commands.hpp"

#include "app/commands/command_context.hpp"
#include "app/commands/habit_lookup.hpp"
#include "app/commands/progress_change.hpp"
#include "app/publishing/press_effect.hpp"

#include <array>
#include <charconv>
#include <fmt/format.h>

namespace tavrin::app {

namespace {

using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

constexpr OptionSpec dayOption{"--day", "DAY",
                               "mend DAY (a day number or YYYY-MM-DD) instead of today"};
constexpr std::array dayOptions{dayOption};
constexpr std::array doneOptions{dayOption,
                                 OptionSpec{"--amount", "N",
                                            "times for a count, minutes for a duration (default: "
                                            "1 time; a duration's whole target)"}};

// Ends the help of each command that takes a HABIT, put in through the last `{}` of its text.
constexpr std::string_view markHelp =
    "HABIT is a habit's name (in any case), its id, or the start of its id. The snapshot is\n"
    "published afterwards, with the presses parked in the widget applied.";

using Change = ProgressChange;

// Returns the command's exit status. `change` sees the progress as stored and runs at most once,
// before this function returns, so it may capture the caller's locals by reference.
int changeProgress(CommandContext& context,
                   const std::function<Change(const Habit&, const DayProgress&)>& change)
{
    // front() needs an operand; the commands that lead here ask for exactly one.
    auto habit = findHabit(context, context.arguments.operands.front());
    if (!habit)
        return habit.error().exitStatus;
    auto day = chosenDay(context);
    if (!day)
        return day.error().exitStatus;
    // Dereferenced without a check: the context must hold a store by now.
    HabitStore& store = *context.store;
    auto before = store.progress(habit->id, *day);
    if (!before)
        return report(context, exitSystemFailure, before.error().description).exitStatus;
    // Decided before the transaction opens, so a refusal leaves with nothing written. Its error
    // completes a sentence begun with the name, as in: habit: "Read" takes no --amount: only a
    // count or a duration does.
    auto after = change(*habit, *before);
    if (!after)
        return report(context, exitFailure,
                      fmt::format("habit: \"{}\" {}", habit->name, after.error()))
            .exitStatus;
    // When the day lies before the habit was added, storeProgress changes the habit as well as the
    // day. The commit below makes both count together; the early returns before it leave without
    // committing.
    auto transaction = Transaction::begin(store.database());
    if (!transaction)
        return report(context, exitSystemFailure, transaction.error().description).exitStatus;
    if (auto stored = storeProgress(store, *habit, *day, *after); !stored)
        return report(context, exitSystemFailure, stored.error().description).exitStatus;
    if (auto committed = transaction->commit(); !committed)
        return report(context, exitSystemFailure, committed.error().description).exitStatus;
    fmt::print("{}: {} ({}/{}) on day {}\n", habit->name, toString(after->state), after->value,
               habit->target, *day);
    // The progress is committed by now, so a failure to publish shows in the exit status but does
    // not take the change back.
    return publishChanges(context, true);
}

int runDone(CommandContext& context)
{
    std::optional<std::int64_t> amount;
    if (auto text = context.arguments.value("--amount")) {
        std::int64_t number = 0;
        auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
        // The whole text has to be the number: "5x" stops short of the end, "+5" and an empty text
        // do not parse, and a number too large for 64 bits sets the error. "0" and "-3" do parse
        // and are refused by the last test.
        if (error != std::errc{} || end != text->data() + text->size() || number < 1)
            return report(context, exitUsage,
                          fmt::format("--amount: \"{}\" is not a whole number above 0", *text))
                .exitStatus;
        amount = number;
    }
    return changeProgress(context, [&](const Habit& habit, const DayProgress& progress) -> Change {
        // The kind is known only once the habit is found, so this check cannot stand beside the
        // parsing above. Without --amount, a habit of any kind goes on to addProgress, which may
        // still refuse it.
        if (amount && habit.kind != Kind::count && habit.kind != Kind::duration)
            return tl::unexpected(
                std::string("takes no --amount: only a count or a duration does"));
        // An empty amount is passed on as it is, because the default depends on the kind: 1 for a
        // count, the whole target for a duration.
        return addProgress(habit, progress, amount);
    });
}

// Stores a default DayProgress, which is an open day, without looking at the kind or the old
// state; undoing an open day is therefore no error.
int runUndo(CommandContext& context)
{
    return changeProgress(context,
                          [](const Habit&, const DayProgress&) -> Change { return DayProgress{}; });
}

// Keeps the value and replaces only the state: a count at 5 of 8 is stored as 5 and skipped. It
// applies to every kind.
int runSkip(CommandContext& context)
{
    return changeProgress(context, [](const Habit&, const DayProgress& progress) -> Change {
        return DayProgress{progress.value, State::skipped};
    });
}

// Refuses every kind but avoid. The stored state becomes the history word "slipped", which ends
// the streak once the day is finished.
int runSlip(CommandContext& context)
{
    return changeProgress(context, [](const Habit& habit, const DayProgress& progress) -> Change {
        if (habit.kind != Kind::avoid)
            return tl::unexpected(std::string("is not an avoid habit; only those slip"));
        return DayProgress{progress.value, State::slipped};
    });
}

// Leaves the decision to progressAfterPress and never refuses: a habit that a press does not alter
// is stored again as it was, and the snapshot is still published.
int runPress(CommandContext& context)
{
    return changeProgress(context, [](const Habit& habit, const DayProgress& progress) -> Change {
        return progressAfterPress(habit, progress);
    });
}

int runToday(CommandContext& context)
{
    auto day = chosenDay(context);
    if (!day)
        return day.error().exitStatus;
    auto clock = dayClock(context);
    if (!clock)
        return clock.error().exitStatus;
    // The snapshot's rows and its totals follow different rules: an avoid habit due on the day
    // gets a row but is left out of `due`. With two checks, one of them done, and one avoid habit,
    // this prints "1 of 2 done" above three rows.
    auto snapshot = buildSnapshot(*context.store, *clock, *day, context.weekdayInitials);
    if (!snapshot)
        return report(context, exitSystemFailure, snapshot.error().description).exitStatus;
    fmt::print("Day {}: {} of {} done\n", snapshot->day, snapshot->done, snapshot->due);
    // The widths are minimums that line up the slashes and the names; a longer value widens its
    // row and is not cut.
    for (const auto& habit : snapshot->habits)
        fmt::print("  {:<8} {:>4}/{:<4} {:<9} {}  streak {}\n", toString(habit.state), habit.value,
                   habit.target, toString(habit.kind), habit.name, habit.streak);
    return exitSuccess;
}

} // namespace

// Built at the first call and kept for the rest of the program, so the reference stays valid. The
// two numbers before the handler are the fewest and the most operands.
const AppCommand& todayCommand()
{
    static const AppCommand command{
        "today",
        "",
        "Show the day's habits, their progress and the day's total.",
        "Lists the habits due on the day in their order, as the widget shows them once the\n"
        "presses parked in it are applied (run `tavrin publish` to apply them).",
        dayOptions,
        0,
        0,
        &runToday};
    return command;
}

// The help is put together at run time because markHelp is formatted into it, which is why the
// command is a static local and not a constant.
const AppCommand& doneCommand()
{
    static const AppCommand command{
        "done",
        "HABIT",
        "Mark a habit done, or add to its count or minutes.",
        fmt::format("A check becomes done; a count goes up by --amount (1 by default) and is\n"
                    "done at its target; a duration gains --amount minutes (its whole target\n"
                    "by default) and is done at its target. An avoid habit is never marked done.\n"
                    "{}",
                    markHelp),
        doneOptions,
        1,
        1,
        &runDone};
    return command;
}

const AppCommand& undoCommand()
{
    static const AppCommand command{"undo",
                                    "HABIT",
                                    "Clear a habit's progress for the day.",
                                    fmt::format("The habit is open again with nothing done, "
                                                "whatever it was.\n{}",
                                                markHelp),
                                    dayOptions,
                                    1,
                                    1,
                                    &runUndo};
    return command;
}

const AppCommand& skipCommand()
{
    static const AppCommand command{"skip",
                                    "HABIT",
                                    "Skip a habit for the day.",
                                    fmt::format("A skipped day neither adds to a streak nor "
                                                "breaks it. `tavrin undo` takes it back.\n{}",
                                                markHelp),
                                    dayOptions,
                                    1,
                                    1,
                                    &runSkip};
    return command;
}

// The table in this help restates what progressAfterPress takes from the widget's overlay, so a
// change there has to be made here too.
const AppCommand& pressCommand()
{
    static const AppCommand command{
        "press",
        "HABIT",
        "Do what a press in the widget does.",
        fmt::format("By the widget's own table: a skipped habit is open again; a check or an\n"
                    "untimed duration is done, or open again when it was done; a count goes up by\n"
                    "one; a timed duration and an avoid habit stay as they are.\n{}",
                    markHelp),
        dayOptions,
        1,
        1,
        &runPress};
    return command;
}

const AppCommand& slipCommand()
{
    static const AppCommand command{
        "slip",
        "HABIT",
        "Record a slip of an avoid habit.",
        fmt::format("The widget cannot record one. A slip ends the habit's streak; "
                    "`tavrin undo`\ntakes it back.\n{}",
                    markHelp),
        dayOptions,
        1,
        1,
        &runSlip};
    return command;
}

} // namespace tavrin::app
