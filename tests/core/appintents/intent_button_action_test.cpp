/*
 * Turns an intent into a ButtonAction and checks that the type name and the parameter values are
 * carried over. The test intent fulfils a shared promise when it is performed, so a future that is
 * still not ready shows that building the action did not run it.
 */
#include "core/appintents/intent_button_action.hpp"

#include "core/appintents/detached_task.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

// Reports the values it ran with through a shared promise.
struct RecordingIntent {
    static constexpr std::string_view typeName = "RecordingIntent";
    static constexpr bool isDiscoverable = false;
    static const LocalizedStringResource& title()
    {
        static const LocalizedStringResource resource{"recording.title"};
        return resource;
    }

    std::string text;
    std::int64_t number = 0;
    // Shared because a promise cannot be copied, while perform() copies the whole intent into its
    // task.
    std::shared_ptr<std::promise<std::pair<std::string, std::int64_t>>> ran;

    std::vector<std::pair<std::string, ButtonAction::ParameterValue>> parameterValues() const
    {
        return {{"text", text}, {"number", number}};
    }
    std::future<IntentResult> perform() const
    {
        // Captures a copy of the intent, so the task does not depend on the object perform() was
        // called on.
        return detachedTask([*this] {
            ran->set_value({text, number});
            return IntentResult::result();
        });
    }
};
static_assert(AppIntent<RecordingIntent>);

} // namespace

TEST(IntentButtonAction, names_the_intent_and_carries_the_values_the_control_set_without_running_it)
{
    auto ran = std::make_shared<std::promise<std::pair<std::string, std::int64_t>>>();
    auto outcome = ran->get_future();
    ButtonAction action = intentButtonAction(RecordingIntent{"water", -5, ran});

    EXPECT_EQ(action.intentName, "RecordingIntent");
    // Stops the test on a wrong count, since the indexing below would go out of range.
    ASSERT_EQ(action.parameters.size(), 2u);
    EXPECT_EQ(action.parameters[0].first, "text");
    EXPECT_EQ(std::get<std::string>(action.parameters[0].second), "water");
    EXPECT_EQ(std::get<std::int64_t>(action.parameters[1].second), -5);
    // Only the intent system runs an intent, from these values, on a press.
    EXPECT_EQ(outcome.wait_for(0s), std::future_status::timeout);
}
