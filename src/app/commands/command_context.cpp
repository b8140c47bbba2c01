/*
 * Gives the commands their shared steps: reading the clock and container options, opening the
 * store, working out days and publishing. A step that fails prints its message through report and
 * hands back an exit status, so callers pass the status on without printing again. The store is
 * opened once and kept in the context, and the day functions build on it: the day's starting hour
 * comes from the store, the clock from the hour, and today from the clock and the context's time.
 */
#include "app/commands/command_context.hpp"

#include "app/publishing/synchronizer.hpp"
#include "app/store/store_location.hpp"

#include <charconv>
#include <chrono>
#include <fmt/format.h>

namespace tavrin::app {

namespace {

// Day numbers a date of the years 1000 to 9999 can have, which the internet
// date form of `validUntil` can name on either side.
constexpr std::int64_t earliestDay = -354'285;
constexpr std::int64_t latestDay = 2'932'896;

// Tries a plain day number first, counted from 1970-01-01 as day 0 and possibly negative, then a
// date. For "2025-03-01" the number parse stops at the first "-", so the text is read as a date
// and gives 20148. The range is left to isNameableDay.
std::optional<std::int64_t> parseDay(std::string_view text)
{
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc{} && end == text.data() + text.size())
        return number;
    unsigned year = 0, month = 0, day = 0;
    char extra = 0;
    // The %c catches a trailing character, which would make four conversions instead of three. The
    // length of 10 refuses short forms such as "2025-3-1", which sscanf alone would accept.
    if (std::sscanf(std::string(text).c_str(), "%4u-%2u-%2u%c", &year, &month, &day, &extra) != 3 ||
        text.size() != 10)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(year)},
                                           std::chrono::month{month}, std::chrono::day{day}};
    // Refuses dates that have the right form but do not exist, such as 2025-02-30, before they are
    // converted to a day number.
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

} // namespace

Step<CommandContext> makeContext(const AppCommand& command, CommandArguments arguments)
{
    // Starts with the defaults and replaces them below, because report needs a context to name the
    // command when an option is refused. The store stays empty until openStore is called.
    CommandContext context{command,
                           std::move(arguments),
                           currentDate(),
                           FileManager::defaultManager(),
                           localWeekdayInitials(),
                           std::nullopt};
    if (auto container = context.arguments.value("--container")) {
        if (container->empty())
            return tl::unexpected(report(context, exitUsage, "--container: the path is empty"));
        context.fileManager = FileManager::withContainer(*container);
    }
    if (auto now = context.arguments.value("--now")) {
        auto date = parseInternetDate(*now);
        if (!date)
            return tl::unexpected(
                report(context, exitUsage,
                       fmt::format("--now: \"{}\" is not an internet date-time such as "
                                   "2025-03-01T08:15:00Z",
                                   *now)));
        context.now = *date;
    }
    return context;
}

ReportedFailure report(const CommandContext& context, int exitStatus, std::string_view message)
{
    fmt::print(stderr, "tavrin {}: {}\n", context.command.name, message);
    return {exitStatus};
}

Step<std::reference_wrapper<HabitStore>> openStore(CommandContext& context)
{
    // Only the first call opens the file; later calls return the same store. The reference points
    // into the context, so it must not outlive or be kept across a move of it.
    if (!context.store) {
        auto file = defaultStoreFile();
        if (!file)
            return tl::unexpected(report(context, exitUsage, file.error().description));
        // The directory is prepared before the database is opened in it.
        if (auto prepared = prepareStoreDirectory(*file); !prepared)
            return tl::unexpected(report(context, exitSystemFailure, prepared.error().description));
        auto store = HabitStore::open(*file);
        if (!store)
            return tl::unexpected(report(context, exitSystemFailure, store.error().description));
        context.store.emplace(std::move(*store));
    }
    return std::ref(*context.store);
}

Step<DayClock> dayClock(CommandContext& context)
{
    auto store = openStore(context);
    if (!store)
        return tl::unexpected(store.error());
    auto hour = store->get().dayStartHour();
    if (!hour)
        return tl::unexpected(report(context, exitSystemFailure, hour.error().description));
    return DayClock(*hour);
}

Step<std::int64_t> today(CommandContext& context)
{
    auto clock = dayClock(context);
    if (!clock)
        return tl::unexpected(clock.error());
    return clock->dayOf(context.now);
}

bool isNameableDay(std::int64_t day)
{
    return day >= earliestDay && day <= latestDay;
}

Step<std::int64_t> namedDay(CommandContext& context, std::string_view option, std::int64_t fallback)
{
    // Without the option the fallback is returned as it is, unchecked and without opening the
    // store.
    auto text = context.arguments.value(option);
    if (!text)
        return fallback;
    // The current day is needed for the check below, so a store that cannot be opened is reported
    // before a badly written day.
    auto current = today(context);
    if (!current)
        return tl::unexpected(current.error());
    auto day = parseDay(*text);
    if (!day || !isNameableDay(*day))
        return tl::unexpected(
            report(context, exitUsage,
                   fmt::format("{}: \"{}\" is neither a day number nor a date YYYY-MM-DD", option,
                               *text)));
    // Today itself is allowed: if today is 20148, then 20148 passes and 20149 is refused.
    if (*day > *current)
        return tl::unexpected(report(
            context, exitUsage,
            fmt::format("{}: day {} has not begun yet (today is {})", option, *day, *current)));
    return *day;
}

Step<std::int64_t> chosenDay(CommandContext& context)
{
    auto current = today(context);
    if (!current)
        return tl::unexpected(current.error());
    return namedDay(context, "--day", *current);
}

int publishChanges(CommandContext& context, bool quiet)
{
    auto store = openStore(context);
    if (!store)
        return store.error().exitStatus;
    auto synced =
        synchronize(store->get(), context.fileManager, context.now, context.weekdayInitials);
    if (!synced) {
        // A container that cannot be used counts as a usage error, since --container can name it;
        // other failures to synchronize are the system's.
        const bool unusable = synced.error().kind == SyncFailure::Kind::unusableContainer;
        return report(context, unusable ? exitUsage : exitSystemFailure,
                      fmt::format("the widget was not updated: {}", synced.error().description))
            .exitStatus;
    }
    // Warnings go to stderr, but the status returned by report is dropped, so they do not turn a
    // successful publication into a failure.
    for (const auto& warning : synced->warnings)
        report(context, exitSuccess, warning);
    if (!quiet)
        fmt::print("published day {}: {} press(es) applied, {} for no habit removed, {} waiting "
                   "for a later day\n",
                   synced->day, synced->appliedPresses, synced->droppedPresses,
                   synced->waitingPresses);
    return exitSuccess;
}

} // namespace tavrin::app
