/*
 * Hands button actions to an IntentRunner and reads the outcome back from a PendingActionQueue
 * over the same container. The runner finds the intent by the name in the action and reports
 * whether it knew it.
 */
#include "core/intent/intent_runner.hpp"

#include "core/appintents/intent_button_action.hpp"
#include "core/intent/toggle_habit_intent.hpp"
#include "core/storage/pending_action_queue.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::testing::TemporaryDirectory;

namespace {

const UUID runnerHabit = *UUID::parse("3F2A9C1E-6B4D-4E8A-9F71-2C5D8E0B1A43");

} // namespace

TEST(IntentRunner, a_control_s_action_parks_the_press_it_names_once_the_runs_are_waited_for)
{
    TemporaryDirectory container;
    const auto fileManager = FileManager::withContainer(container.path());
    IntentRunner runner(fileManager);

    ASSERT_TRUE(runner.run(intentButtonAction(ToggleHabitIntent(runnerHabit, -7))));
    // Needed before the queue is read, since the run may not have parked its press when run()
    // returns.
    runner.waitForRuns();

    const auto parked = PendingActionQueue(fileManager).pendingActions();
    ASSERT_EQ(parked.size(), 1u);
    EXPECT_EQ(parked[0].habitID, runnerHabit);
    EXPECT_EQ(parked[0].day, -7);
}

TEST(IntentRunner, an_action_naming_no_known_intent_runs_nothing)
{
    TemporaryDirectory container;
    const auto fileManager = FileManager::withContainer(container.path());
    IntentRunner runner(fileManager);

    ButtonAction unknown = intentButtonAction(ToggleHabitIntent(runnerHabit, 1));
    // The parameters stay valid, so the refusal rests on the name alone.
    unknown.intentName = "OpenHabitIntent";
    EXPECT_FALSE(runner.run(unknown));
    // Gives a run started by mistake time to finish, so that it would show up in the queue.
    runner.waitForRuns();
    EXPECT_TRUE(PendingActionQueue(fileManager).pendingActions().empty());
}
