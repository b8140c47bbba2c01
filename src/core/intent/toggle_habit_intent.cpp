/*
 * Carries a button press from its named values to a parked action. fromAction or the two-argument
 * constructor fills the parameters, perform copies the intent and its environment into a detached
 * task, and run checks the values, parks the press and then asks for a reload. Missing or
 * unreadable values are not reported when the intent is built; they surface only in run, which
 * then does nothing.
 */
#include "core/intent/toggle_habit_intent.hpp"

#include "core/appintents/detached_task.hpp"
#include "core/foundation/date.hpp"
#include "core/model/pending_widget_action.hpp"
#include "core/storage/widget_log.hpp"
#include "core/timeline/widget_kind.hpp"

#include <variant>

namespace tavrin {

namespace {

IntentParameter<std::string> habitParameter()
{
    return IntentParameter<std::string>{{"widget.intent.parameter.habit"}};
}

IntentParameter<std::int64_t> dayParameter()
{
    IntentParameterSettings<std::int64_t> settings;
    settings.controlStyle = IntentParameterControlStyle::stepper;
    return IntentParameter<std::int64_t>{{"widget.intent.parameter.day"}, settings};
}

} // namespace

const LocalizedStringResource& ToggleHabitIntent::title()
{
    static const LocalizedStringResource resource{"widget.intent.toggle"};
    return resource;
}

ToggleHabitIntent::Environment ToggleHabitIntent::Environment::standard()
{
    return Environment{PendingActionQueue(), widgetLog(), WidgetCenter::shared()};
}

ToggleHabitIntent::ToggleHabitIntent()
    : habitID(habitParameter())
    , day(dayParameter())
{
}

// Stored as text, the form in which a button action carries the id, so habit() parses it back.
ToggleHabitIntent::ToggleHabitIntent(const UUID& habit, std::int64_t dayNumber)
    : ToggleHabitIntent()
{
    habitID.setWrappedValue(habit.uuidString());
    day.setWrappedValue(dayNumber);
}

std::optional<ToggleHabitIntent> ToggleHabitIntent::fromAction(const ButtonAction& action)
{
    if (action.intentName != typeName)
        return std::nullopt;
    ToggleHabitIntent intent;
    // A value with an unknown name or the wrong type is passed over, so the intent returned may
    // still lack a parameter.
    for (const auto& [name, value] : action.parameters) {
        if (const auto* text = std::get_if<std::string>(&value); text && name == habitIDName)
            intent.habitID.setWrappedValue(*text);
        else if (const auto* number = std::get_if<std::int64_t>(&value); number && name == dayName)
            intent.day.setWrappedValue(*number);
    }
    return intent;
}

std::optional<UUID> ToggleHabitIntent::habit() const
{
    const std::optional<std::string> text = habitID.wrappedValue();
    return text ? UUID::parse(*text) : std::nullopt;
}

// The reverse of fromAction: the same names and types, with unset parameters left out.
std::vector<std::pair<std::string, ButtonAction::ParameterValue>>
ToggleHabitIntent::parameterValues() const
{
    std::vector<std::pair<std::string, ButtonAction::ParameterValue>> values;
    if (auto text = habitID.wrappedValue())
        values.emplace_back(habitIDName, *text);
    if (auto number = day.wrappedValue())
        values.emplace_back(dayName, *number);
    return values;
}

std::future<IntentResult> ToggleHabitIntent::perform() const
{
    return perform(Environment::standard());
}

std::future<IntentResult> ToggleHabitIntent::perform(Environment environment) const
{
    // The task owns copies, so this intent may be destroyed while it runs. The log and widget
    // centre inside the environment are references, though, and must outlive the task.
    return detachedTask(
        [intent = *this, environment = std::move(environment)] { return intent.run(environment); });
}

IntentResult ToggleHabitIntent::run(const Environment& environment) const
{
    // The control always sets both values. Without either there is no press
    // to park, and like a habit id that is no UUID it changes nothing at all.
    const std::optional<UUID> pressed = habit();
    const std::optional<std::int64_t> dayNumber = day.wrappedValue();
    if (!pressed || !dayNumber)
        return IntentResult::result();

    // Each run draws a new random id, so two presses on the same habit and day are parked as
    // separate actions. The date is taken when the task runs, not when perform is called.
    PendingWidgetAction action{UUID::random(), *pressed, *dayNumber,
                               PendingWidgetAction::Kind::primary, currentDate()};
    // A refused press is lost: the host is told nothing, only the log is.
    if (auto parked = environment.queue.park(action); !parked)
        environment.log.error("Could not park a widget press: " + parked.error().description);
    // Comes after park, so that a reload can already find the press in the queue. It is requested
    // even when parking failed, and the result is the same in both cases.
    environment.widgetCenter.reloadTimelines(widgetKind);
    return IntentResult::result();
}

} // namespace tavrin
