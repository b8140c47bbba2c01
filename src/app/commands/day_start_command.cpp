/*
 * Shows the hour at which days begin, or sets it when an operand is given. Both paths go through
 * the store; a new hour is checked, stored and then published, because it can change which day the
 * present moment belongs to. Showing the hour publishes nothing.
 */
#include "app/commands/day_start_command.hpp"

#include "app/commands/command_context.hpp"

#include <charconv>
#include <fmt/format.h>

namespace tavrin::app {

namespace {

int runDayStart(CommandContext& context)
{
    auto store = openStore(context);
    if (!store)
        return store.error().exitStatus;
    if (context.arguments.operands.empty()) {
        auto hour = store->get().dayStartHour();
        if (!hour)
            return report(context, exitSystemFailure, hour.error().description).exitStatus;
        fmt::print("days begin at {:02}:00\n", *hour);
        return exitSuccess;
    }
    const std::string& text = context.arguments.operands.front();
    int hour = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hour);
    // The whole text has to be the number: "3h" stops before its end and is refused, while "03" is
    // read as 3. Negative hours get here when they follow "--".
    if (error != std::errc{} || end != text.data() + text.size() || hour < 0 ||
        hour > latestDayStartHour)
        return report(context, exitUsage,
                      fmt::format("HOUR: \"{}\" is not a whole hour from 0 to {}", text,
                                  latestDayStartHour))
            .exitStatus;
    // Stored before publishing, so the new hour stays in force even if the widget cannot be
    // updated.
    if (auto stored = store->get().setDayStartHour(hour); !stored)
        return report(context, exitSystemFailure, stored.error().description).exitStatus;
    fmt::print("days begin at {:02}:00\n", hour);
    return publishChanges(context, true);
}

} // namespace

const AppCommand& dayStartCommand()
{
    static const AppCommand command{
        "day-start",
        "[HOUR]",
        "Show or set the hour at which a day begins.",
        "Days begin at local midnight (0) unless set: with 3, what is done at 1:30 on\n"
        "Saturday still counts for Friday. Where the hour does not exist on the day the clock\n"
        "is put forward, the day begins at the first instant after the gap.",
        {},
        0,
        1,
        &runDayStart};
    return command;
}

} // namespace tavrin::app
