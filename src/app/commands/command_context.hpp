#pragma once

#include "app/commands/command_line.hpp"
#include "app/publishing/snapshot_builder.hpp"
#include "app/store/habit_store.hpp"
#include "core/foundation/date.hpp"
#include "core/foundation/file_manager.hpp"

#include <cstdio>
#include <functional>
#include <optional>

namespace tavrin::app {

// What a command runs with: its arguments, the clock, the widget's container
// and the store, opened on first use.
struct CommandContext {
    const AppCommand& command;
    CommandArguments arguments;
    Date now;
    FileManager fileManager;
    WeekdayInitials weekdayInitials;
    std::optional<HabitStore> store;
};

// A step that failed has already said why; this is the exit status.
struct ReportedFailure {
    int exitStatus;
};
template <class Value> using Step = Result<Value, ReportedFailure>;

// Builds the context, or reports a usage error (--now that is no date).
Step<CommandContext> makeContext(const AppCommand& command, CommandArguments arguments);

// "tavrin COMMAND: MESSAGE" on stderr; answers `exitStatus`.
ReportedFailure report(const CommandContext& context, int exitStatus, std::string_view message);

Step<std::reference_wrapper<HabitStore>> openStore(CommandContext& context);

// The day `option` names (a day number or a date YYYY-MM-DD), or `fallback`
// when it is not given; a day not begun yet is refused.
Step<std::int64_t> namedDay(CommandContext& context, std::string_view option,
                            std::int64_t fallback);
Step<std::int64_t> today(CommandContext& context);
// The day `--day` names, or today.
Step<std::int64_t> chosenDay(CommandContext& context);
// Whether a day number lies within the years 1000 to 9999.
bool isNameableDay(std::int64_t day);
Step<DayClock> dayClock(CommandContext& context);

// Publishes the snapshot and applies the parked presses, after a change
// stored or on its own. Says what failed; the change stays stored.
int publishChanges(CommandContext& context, bool quiet);

} // namespace tavrin::app
