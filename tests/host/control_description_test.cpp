/*
 * Checks that a pressed control is described in the same words the face uses for the habit behind
 * it. A press is built by turning a ToggleHabitIntent into a ButtonAction, so describeControl has
 * to find the habit again from the action and the snapshot on show. Where that search ends without
 * a habit, the answer is an empty string.
 */
#include "host/control_description.hpp"

#include "core/appintents/intent_button_action.hpp"
#include "core/intent/toggle_habit_intent.hpp"
#include "face/visuals/habit_control_description.hpp"
#include "face/visuals/inspected_view.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;
using tavrin::host::describeControl;

TEST(ControlDescription, is_the_face_s_description_of_the_habit_the_pressed_intent_is_for)
{
    WidgetHabit count = habit("Pages", WidgetHabit::Kind::count, WidgetHabit::State::open);
    count.value = 3;
    count.target = 8;
    const WidgetHabit check = habit("Walk", WidgetHabit::Kind::check, WidgetHabit::State::done);
    const WidgetSnapshot snapshot = snapshotWith({check, count});
    const auto pressOn = [&](const WidgetHabit& shown) {
        return intentButtonAction(ToggleHabitIntent(shown.id, snapshot.day));
    };

    EXPECT_EQ(describeControl(&snapshot, pressOn(count)), habitControlDescription(count));
    EXPECT_EQ(describeControl(&snapshot, pressOn(check)), habitControlDescription(check));
    // Guards the two checks above, which would prove little if both habits shared one description.
    EXPECT_NE(habitControlDescription(count), habitControlDescription(check));

    EXPECT_EQ(describeControl(nullptr, pressOn(count)), "");
    EXPECT_EQ(describeControl(&snapshot, pressOn(habit("Gone"))), "") << "a habit not shown";
    // Keeps the habit's parameters and changes the name, so the name alone must rule it out.
    ButtonAction other = pressOn(count);
    other.intentName = "OpenHabitIntent";
    EXPECT_EQ(describeControl(&snapshot, other), "");
    ToggleHabitIntent withoutHabit;
    withoutHabit.day.setWrappedValue(snapshot.day);
    EXPECT_EQ(describeControl(&snapshot, intentButtonAction(withoutHabit)), "");
}
