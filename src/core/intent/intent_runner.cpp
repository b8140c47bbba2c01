#include "core/intent/intent_runner.hpp"

#include "core/intent/toggle_habit_intent.hpp"
#include "core/storage/widget_log.hpp"

#include <algorithm>
#include <chrono>
#include <variant>

namespace tavrin {

namespace {

std::optional<ToggleHabitIntent> toggleHabitIntent(const ButtonAction& action)
{
    if (action.intentName != ToggleHabitIntent::typeName)
        return std::nullopt;
    ToggleHabitIntent intent;
    for (const auto& [name, value] : action.parameters) {
        if (name == "habitID" && std::holds_alternative<std::string>(value))
            intent.habitID.setWrappedValue(std::get<std::string>(value));
        else if (name == "day" && std::holds_alternative<std::int64_t>(value))
            intent.day.setWrappedValue(std::get<std::int64_t>(value));
    }
    return intent;
}

} // namespace

IntentRunner::IntentRunner(FileManager fileManager)
    : m_fileManager(std::move(fileManager))
{
}

IntentRunner::~IntentRunner()
{
    waitForRuns();
}

bool IntentRunner::run(const ButtonAction& action)
{
    auto intent = toggleHabitIntent(action);
    if (!intent)
        return false;
    std::erase_if(m_runs, [](const std::future<IntentResult>& run) {
        return run.wait_for(std::chrono::seconds{0}) == std::future_status::ready;
    });
    m_runs.push_back(intent->perform(ToggleHabitIntent::Environment{
        PendingActionQueue(m_fileManager), widgetLog(), WidgetCenter::shared()}));
    return true;
}

void IntentRunner::waitForRuns()
{
    for (auto& run : m_runs)
        run.wait();
    m_runs.clear();
}

} // namespace tavrin
