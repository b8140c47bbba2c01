/*
 * Starts the intent a button action names and keeps its future until it has finished. Each run
 * first drops the finished futures, then adds the new one; the destructor waits for the rest.
 * m_runs has no lock, so calls on one runner must not overlap.
 */
#include "core/intent/intent_runner.hpp"

#include "core/intent/toggle_habit_intent.hpp"
#include "core/storage/widget_log.hpp"

#include <algorithm>
#include <chrono>
#include <optional>

namespace tavrin {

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
    const std::optional<ToggleHabitIntent> intent = ToggleHabitIntent::fromAction(action);
    if (!intent)
        return false;
    // A zero wait only polls, so run never blocks here; without this step the list would grow with
    // each press.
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
