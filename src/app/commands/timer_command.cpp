/*
 * Times a duration habit over two separate runs of the program. runTimer checks the action and the
 * habit and passes them to startTimer or stopTimer. The start instant in the store is all that
 * links the two: stopTimer reads it back, turns the time since into whole minutes and adds them to
 * a day with addProgress. Only stopping publishes, since starting changes no progress.
 */
#include "app/commands/timer_command.hpp"

#include "app/commands/command_context.hpp"
#include "app/commands/habit_lookup.hpp"
#include "app/commands/progress_change.hpp"

#include <array>
#include <chrono>
#include <fmt/format.h>

namespace tavrin::app {

namespace {

// Accepted on the command line for both actions, so startTimer has to refuse it itself.
constexpr std::array timerOptions{
    OptionSpec{"--day", "DAY",
               "stop: add the minutes to DAY (a day number or YYYY-MM-DD) instead of the day "
               "the timer started on"},
};

// Cuts off the fraction of a second, which is kept in the stored instant but has no place in a
// message.
std::string describeInstant(Date instant)
{
    return formatInternetDate(std::chrono::floor<std::chrono::seconds>(instant));
}

// Stores context.now as the start, unless a timer of this habit runs already.
int startTimer(CommandContext& context, const Habit& habit)
{
    if (context.arguments.has("--day"))
        return report(context, exitUsage, "--day: a timer starts now; --day is for stop")
            .exitStatus;
    HabitStore& store = *context.store;
    auto running = store.timerStart(habit.id);
    if (!running)
        return report(context, exitSystemFailure, running.error().description).exitStatus;
    // The outer result tells whether the store could be read, the inner optional whether a timer
    // runs. Refusing here keeps the first start instant; storing a new one would lose the minutes
    // since.
    if (*running)
        return report(context, exitFailure,
                      fmt::format("habit: the timer of \"{}\" runs already, since {} (tavrin "
                                  "timer stop ends it)",
                                  habit.name, describeInstant(**running)))
            .exitStatus;
    if (auto started = store.startTimer(habit.id, context.now); !started)
        return report(context, exitSystemFailure, started.error().description).exitStatus;
    fmt::print("{}: timer started at {}\n", habit.name, describeInstant(context.now));
    return exitSuccess;
}

// Ends the timer and adds its minutes to one day. Everything that can be refused is settled before
// the first write, so a refused stop leaves the timer running.
int stopTimer(CommandContext& context, const Habit& habit)
{
    HabitStore& store = *context.store;
    auto running = store.timerStart(habit.id);
    if (!running)
        return report(context, exitSystemFailure, running.error().description).exitStatus;
    if (!*running)
        return report(context, exitFailure,
                      fmt::format("habit: no timer of \"{}\" runs (tavrin timer start starts one)",
                                  habit.name))
            .exitStatus;
    auto clock = dayClock(context);
    if (!clock)
        return clock.error().exitStatus;
    // The default is the day of the start, not of the stop, and the time is not split between
    // days. With days that begin at midnight, a timer run from 23:50 to 00:20 gives all its 30
    // minutes to the first day.
    auto day = namedDay(context, "--day", clock->dayOf(**running));
    if (!day)
        return day.error().exitStatus;
    // Whole minutes, as the widget shows them; a clock set back counts none.
    const auto elapsedMinutes = std::max<std::int64_t>(
        0, std::chrono::floor<std::chrono::minutes>(context.now - **running).count());
    auto before = store.progress(habit.id, *day);
    if (!before)
        return report(context, exitSystemFailure, before.error().description).exitStatus;
    // Zero minutes bypass addProgress: a timer stopped after 40 seconds is still removed, and the
    // day is stored with the progress it had.
    auto after =
        elapsedMinutes > 0 ? addProgress(habit, *before, elapsedMinutes) : ProgressChange{*before};
    if (!after)
        return report(context, exitFailure,
                      fmt::format("habit: \"{}\" {}", habit.name, after.error()))
            .exitStatus;

    // Removing the timer and adding its minutes have to succeed together. If only the first were
    // kept, the minutes would be lost; if only the second, the next stop would add them again.
    auto transaction = Transaction::begin(store.database());
    if (!transaction)
        return report(context, exitSystemFailure, transaction.error().description).exitStatus;
    if (auto stopped = store.stopTimer(habit.id); !stopped)
        return report(context, exitSystemFailure, stopped.error().description).exitStatus;
    if (auto stored = storeProgress(store, habit, *day, *after); !stored)
        return report(context, exitSystemFailure, stored.error().description).exitStatus;
    if (auto committed = transaction->commit(); !committed)
        return report(context, exitSystemFailure, committed.error().description).exitStatus;
    fmt::print("{}: timer stopped after {} min; {} ({}/{}) on day {}\n", habit.name, elapsedMinutes,
               toString(after->state), after->value, habit.target, *day);
    // Publishing follows the commit, so if it fails, the timer is still stopped and its minutes
    // are still stored.
    return publishChanges(context, true);
}

// Reads the action from the first operand and the habit from the last; the command asks for
// exactly two, so these are never the same one.
int runTimer(CommandContext& context)
{
    const std::string& action = context.arguments.operands.front();
    if (action != "start" && action != "stop")
        return report(context, exitUsage, fmt::format("\"{}\" is neither start nor stop", action))
            .exitStatus;
    auto habit = findHabit(context, context.arguments.operands.back());
    if (!habit)
        return habit.error().exitStatus;
    // Both tests are needed: a check or a count has no minutes to add to, and a duration may be
    // set to go without a timer.
    if (habit->kind != WidgetHabit::Kind::duration || !habit->usesTimer)
        return report(context, exitFailure,
                      fmt::format("habit: \"{}\" uses no timer (only a duration does, once "
                                  "tavrin edit --timer says so)",
                                  habit->name))
            .exitStatus;
    // Anything but the two actions was turned away above, so what is not "start" is "stop" here.
    return action == "start" ? startTimer(context, *habit) : stopTimer(context, *habit);
}

} // namespace

const AppCommand& timerCommand()
{
    static const AppCommand command{
        "timer",
        "start|stop HABIT",
        "Time a duration habit that uses a timer.",
        "start keeps the current instant in the store, so that the timer outlives the program\n"
        "and the machine's restarts; stop adds the whole minutes since to the duration of the\n"
        "day the timer started on (or --day), which is done at its target. Only one timer\n"
        "runs for a habit at a time.",
        timerOptions,
        2,
        2,
        &runTimer};
    return command;
}

} // namespace tavrin::app
