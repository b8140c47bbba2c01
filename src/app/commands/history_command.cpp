/*
 * Prints habits day by day over a range that defaults to the four weeks ending today. runHistory
 * settles the range first, then picks one named habit or the whole list, and hands each to
 * printHabit. That reads the recorded rows from the store and fills the days between them with
 * empty progress. Days are plain day numbers throughout and become dates only when printed.
 */
#include "app/commands/history_command.hpp"

#include "app/commands/command_context.hpp"
#include "app/commands/habit_fields.hpp"
#include "app/commands/habit_lookup.hpp"
#include "app/publishing/day_summary.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <fmt/format.h>
#include <map>

namespace tavrin::app {

namespace {

// Four weeks unless --from says otherwise.
constexpr std::int64_t shownDays = 28;
// Monday comes first, and weekdayOf's result is the index, so the order must match its numbering.
constexpr std::array weekdayAbbreviations{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

constexpr std::array historyOptions{
    OptionSpec{"--from", "DAY", "the first day shown (default: four weeks back)"},
    OptionSpec{"--to", "DAY", "the last day shown (default: today)"},
    OptionSpec{"--all", "", "without HABIT, show archived habits too"},
};

// Day 0 is 1970-01-01, and day 31 gives 1970-02-01.
std::string calendarDate(std::int64_t day)
{
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

// One line a day from the habit's first day in the range: the day's state
// today, and for a finished day its word in the widget's history dots.
Result<void, StoreFailure> printHabit(const HabitStore& store, const Habit& habit,
                                      std::int64_t first, std::int64_t last, std::int64_t today)
{
    const std::string target = habit.unit.empty() ? fmt::format("{}", habit.target)
                                                  : fmt::format("{} {}", habit.target, habit.unit);
    fmt::print("{} ({} {}, {}){}\n", habit.name, toString(habit.kind), target,
               describeWeekdays(habit.weekdays), habit.archived ? ", archived" : "");
    auto rows = store.history(habit.id, first, last);
    if (!rows)
        return tl::unexpected(rows.error());
    // The store returns rows only for recorded days, so they are keyed by day for the loop below
    // to tell a missing row from a recorded one.
    std::map<std::int64_t, DayProgress> recorded;
    for (const auto& row : *rows)
        recorded.emplace(row.day, row.progress);
    // Days before the habit was created are not shown. If it was created after `last`, the heading
    // stands alone.
    for (std::int64_t day = std::max(first, habit.createdDay); day <= last; ++day) {
        const auto found = recorded.find(day);
        const DayProgress progress = found == recorded.end() ? DayProgress{} : found->second;
        // Today and later days are not over, so they show their plain state; historyWord judges
        // only days that have ended.
        const std::string word = day >= today ? std::string(toString(progress.state))
                                              : historyWord(habit, day, progress);
        // Both conditions matter: a day with a row is printed even when its word is "none", so
        // what was recorded on it does not vanish from the list.
        if (word == "none" && found == recorded.end())
            continue;
        fmt::print("  {} {}  {:<8} {:>4}/{}\n", calendarDate(day),
                   weekdayAbbreviations[static_cast<std::size_t>(weekdayOf(day))], word,
                   progress.value, habit.target);
    }
    return {};
}

int runHistory(CommandContext& context)
{
    auto current = today(context);
    if (!current)
        return current.error().exitStatus;
    // --to is read before --from because the default first day is counted back from it.
    auto last = namedDay(context, "--to", *current);
    if (!last)
        return last.error().exitStatus;
    // The 1 is added because both ends are shown: with a last day of 100 the first is 73, and 73
    // to 100 makes 28 days.
    auto first = namedDay(context, "--from", *last - shownDays + 1);
    if (!first)
        return first.error().exitStatus;
    if (*first > *last)
        return report(context, exitUsage,
                      fmt::format("--from: day {} comes after --to's day {}", *first, *last))
            .exitStatus;
    std::vector<Habit> habits;
    if (!context.arguments.operands.empty()) {
        // findHabit searches archived habits as well, so --all has no bearing when a habit is
        // named.
        auto habit = findHabit(context, context.arguments.operands.front());
        if (!habit)
            return habit.error().exitStatus;
        habits.push_back(std::move(*habit));
    } else {
        // `context.store` is used directly here and in the loop below, so it must be set by this
        // point.
        auto all = context.store->habits(context.arguments.has("--all") ? ArchivedHabits::included
                                                                        : ArchivedHabits::excluded);
        if (!all)
            return report(context, exitSystemFailure, all.error().description).exitStatus;
        habits = std::move(*all);
    }
    // Printing stops at the first store failure; the lines of earlier habits are already out by
    // then.
    for (const auto& habit : habits)
        if (auto printed = printHabit(*context.store, habit, *first, *last, *current); !printed)
            return report(context, exitSystemFailure, printed.error().description).exitStatus;
    return exitSuccess;
}

} // namespace

const AppCommand& historyCommand()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const AppCommand command{
        "history",
        "[HABIT]",
        "Show a habit's days, or every habit's, with their progress.",
        "One line a day from --from to --to (both a day number or YYYY-MM-DD): the date, the\n"
        "day's state (done, skipped, slipped, or for a finished day missed, or done for an\n"
        "avoid habit kept) and the progress against the target. Days a habit was not due are\n"
        "left out unless something was recorded. HABIT is a habit's name, its id, or the\n"
        "start of its id.",
        historyOptions,
        0,
        1,
        &runHistory};
    return command;
}

} // namespace tavrin::app
