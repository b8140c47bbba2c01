/*
 * Decides how one habit's day counts in the totals, which word it leaves in the history and what
 * that word does to a streak. streakStep works on the text that historyWord returns.
 */
#include "app/publishing/day_summary.hpp"

namespace tavrin::app {

namespace {
// "done" and "skipped" also come from toString in historyWord, so these spellings must match its
// own; otherwise such days would end a streak.
constexpr std::string_view noneWord = "none";
constexpr std::string_view doneWord = "done";
constexpr std::string_view missedWord = "missed";
constexpr std::string_view skippedWord = "skipped";
} // namespace

bool countsTowardsDue(const Habit& habit, std::int64_t day)
{
    return habit.kind != WidgetHabit::Kind::avoid && isDueOn(habit, day);
}

bool countsAsDone(const Habit& habit, std::int64_t day, const DayProgress& progress)
{
    return countsTowardsDue(habit, day) && progress.state == WidgetHabit::State::done;
}

std::string historyWord(const Habit& habit, std::int64_t day, const DayProgress& progress)
{
    using State = WidgetHabit::State;
    if (!isDueOn(habit, day))
        return std::string(noneWord);
    if (progress.state == State::open)
        return std::string(habit.kind == WidgetHabit::Kind::avoid ? doneWord : missedWord);
    return std::string(toString(progress.state));
}

StreakStep streakStep(const std::string& word)
{
    if (word == doneWord)
        return StreakStep::extends;
    if (word == noneWord || word == skippedWord)
        return StreakStep::passes;
    // Reached by "missed", "slipped" and any word not known above.
    return StreakStep::ends;
}

} // namespace tavrin::app
