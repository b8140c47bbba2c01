/*
 * Words a habit's day for its row: describeProgress says where it stands, and pressLabel simulates
 * a press to name what the button would do.
 */
#include "app/window/row_texts.hpp"

#include "app/publishing/press_effect.hpp"

#include <cctype>
#include <fmt/format.h>

namespace tavrin::app {

namespace {

using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

std::string stateWord(const HabitRow& row)
{
    switch (row.today.state) {
    case State::done:
        return "Done";
    case State::skipped:
        return "Skipped";
    case State::slipped:
        return "Slipped";
    case State::open:
        break;
    }
    // Only an open day gets here; an avoid habit still open has not slipped yet.
    return row.habit.kind == Kind::avoid ? "Kept so far" : "Not done";
}

} // namespace

std::string describeProgress(const HabitRow& row)
{
    if (!row.dueToday)
        return "Not due today";
    const bool counted = row.habit.kind == Kind::count || row.habit.kind == Kind::duration;
    if (!counted)
        return stateWord(row);
    const std::string unit = row.habit.unit.empty() ? "" : " " + row.habit.unit;
    std::string state = stateWord(row);
    // Lowered because it now ends a phrase, as in "3 of 8 glasses, not done"; tolower needs an
    // unsigned value.
    state.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(state.front())));
    return fmt::format("{} of {}{}, {}", row.today.value, row.habit.target, unit, state);
}

std::optional<std::string> pressLabel(const HabitRow& row)
{
    if (!row.dueToday)
        return std::nullopt;
    // The label follows from comparing the day before and after the press, so it cannot promise a
    // change that does not happen.
    const DayProgress after = progressAfterPress(row.habit, row.today);
    if (after == row.today)
        return std::nullopt;
    // Tested before the kind, so a skipped count habit reads "Unskip" and not "+1".
    if (row.today.state == State::skipped)
        return "Unskip";
    if (row.habit.kind == Kind::count)
        return "+1";
    return after.state == State::done ? "Done" : "Undo";
}

} // namespace tavrin::app
