/*
 * Runs one press through progressAfterPress for a table of habit days and compares the whole
 * result, value and state together. Each row builds a fresh habit from its kind, timer flag and
 * target, so no row depends on another.
 */
#include "app/publishing/press_effect.hpp"

#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

struct PressCase {
    Kind kind;
    bool usesTimer;
    std::int64_t target;
    DayProgress before;
    DayProgress after;
};

// What is stored must be what the widget showed with the press parked.
TEST(PressEffect, a_press_changes_the_day_as_the_widget_showed_it)
{
    // A skipped check first goes back to open and needs a second press to be done. A count carries
    // on past its target, so 3 of 3 becomes 4 and stays done. Without a timer, a duration jumps
    // from 5 to its target of 20 and then back to 0; with one, the press changes nothing.
    const PressCase cases[] = {
        {Kind::check, false, 1, {0, State::skipped}, {0, State::open}},
        {Kind::check, false, 1, {0, State::open}, {1, State::done}},
        {Kind::check, false, 1, {1, State::done}, {0, State::open}},
        {Kind::count, false, 3, {1, State::open}, {2, State::open}},
        {Kind::count, false, 3, {2, State::open}, {3, State::done}},
        {Kind::count, false, 3, {3, State::done}, {4, State::done}},
        {Kind::duration, false, 20, {5, State::open}, {20, State::done}},
        {Kind::duration, false, 20, {20, State::done}, {0, State::open}},
        {Kind::duration, true, 20, {5, State::open}, {5, State::open}},
        {Kind::avoid, false, 1, {0, State::slipped}, {0, State::slipped}},
    };
    for (const auto& example : cases) {
        Habit habit;
        habit.id = UUID::random();
        habit.kind = example.kind;
        habit.usesTimer = example.usesTimer;
        habit.target = example.target;
        EXPECT_EQ(progressAfterPress(habit, example.before), example.after)
            << toString(example.kind) << " " << toString(example.before.state) << " "
            << example.before.value;
    }
}

} // namespace
} // namespace tavrin::app
