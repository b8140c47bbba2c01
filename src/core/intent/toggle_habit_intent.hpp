#pragma once

#include "core/appintents/button_action.hpp"
#include "core/appintents/intent_parameter.hpp"
#include "core/appintents/intent_result.hpp"
#include "core/appintents/localized_string_resource.hpp"
#include "core/foundation/logger.hpp"
#include "core/foundation/uuid.hpp"
#include "core/storage/pending_action_queue.hpp"
#include "core/widgetkit/widget_center.hpp"

#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrin {

// The action behind a habit's control. It never changes a habit: it parks the
// press for the main application and asks the host to reload the widget, so
// the overlay shows the press at once. It never fails.
class ToggleHabitIntent {
public:
    static constexpr std::string_view typeName = "ToggleHabitIntent";
    static constexpr bool isDiscoverable = true;
    static const LocalizedStringResource& title();

    // What a run touches; tests and the command line point it elsewhere.
    struct Environment {
        PendingActionQueue queue;
        const Logger& log;
        WidgetCenter& widgetCenter;

        // The app group's queue, the widget log and the process's centre.
        static Environment standard();
    };

    // The names the two values travel under in a button's action, and so in
    // the view tree that `inspect` shows.
    static constexpr std::string_view habitIDName = "habitID";
    static constexpr std::string_view dayName = "day";

    // Both parameters without values, as the intent system builds an intent
    // before it sets them.
    ToggleHabitIntent();
    // What a control runs: the habit's id as upper-case UUID text, and the day.
    ToggleHabitIntent(const UUID& habit, std::int64_t dayNumber);

    // The intent a button's action runs, built as the intent system builds it:
    // without arguments, then each value the control set. None when the action
    // names another intent; a value of the wrong type stays unset.
    [[nodiscard]] static std::optional<ToggleHabitIntent> fromAction(const ButtonAction& action);

    IntentParameter<std::string> habitID;
    IntentParameter<std::int64_t> day;

    // The habit a press is for; none when `habitID` holds no UUID.
    [[nodiscard]] std::optional<UUID> habit() const;

    // The values set, by parameter name (`habitIDName` text, `dayName` integer).
    std::vector<std::pair<std::string, ButtonAction::ParameterValue>> parameterValues() const;

    // Leaves the caller's thread at once; the future is ready when the run has
    // ended. Runs may overlap.
    std::future<IntentResult> perform() const;
    std::future<IntentResult> perform(Environment environment) const;

private:
    IntentResult run(const Environment& environment) const;
};

} // namespace tavrin
