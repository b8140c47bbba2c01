/*
 * Checks the two texts of a habit's row: its progress in words and the label of its press button,
 * which is absent where a press would do nothing. One table of rows covers both functions.
 */
#include "app/window/row_texts.hpp"

#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

// Gives the unit that suits the kind, "glasses" for a count and "min" for a duration, so the cases
// need not repeat it.
HabitRow row(Kind kind, std::int64_t target, DayProgress today, bool due = true, bool timer = false)
{
    Habit habit;
    habit.name = "Habit";
    habit.kind = kind;
    habit.target = target;
    habit.unit = kind == Kind::count ? "glasses" : kind == Kind::duration ? "min" : "";
    habit.usesTimer = timer;
    return {habit, due, today};
}

TEST(RowTextsTest, progress_and_press_follow_kind_state_and_the_widgets_table)
{
    struct Case {
        HabitRow row;
        std::string progress;
        std::optional<std::string> press;
    };
    // A count offers "+1" even at 8 of 8, while a finished check offers "Undo". A habit not due
    // today has no label, whatever its kind would allow.
    const Case cases[] = {
        {row(Kind::check, 1, {0, State::open}), "Not done", "Done"},
        {row(Kind::check, 1, {1, State::done}), "Done", "Undo"},
        {row(Kind::check, 1, {0, State::skipped}), "Skipped", "Unskip"},
        {row(Kind::count, 8, {3, State::open}), "3 of 8 glasses, not done", "+1"},
        {row(Kind::count, 8, {8, State::done}), "8 of 8 glasses, done", "+1"},
        {row(Kind::duration, 20, {0, State::open}), "0 of 20 min, not done", "Done"},
        // The widget leaves a timed duration and an avoid habit as they are.
        {row(Kind::duration, 20, {0, State::open}, true, true), "0 of 20 min, not done",
         std::nullopt},
        {row(Kind::avoid, 1, {0, State::open}), "Kept so far", std::nullopt},
        {row(Kind::avoid, 1, {0, State::slipped}), "Slipped", std::nullopt},
        {row(Kind::check, 1, {0, State::open}, false), "Not due today", std::nullopt},
    };
    for (const auto& entry : cases) {
        // Names the failing case by its expected progress text.
        SCOPED_TRACE(entry.progress);
        EXPECT_EQ(describeProgress(entry.row), entry.progress);
        EXPECT_EQ(pressLabel(entry.row), entry.press);
    }
}

} // namespace
} // namespace tavrin::app
