/*
 * Runs the widget's toggle intent once from the command line and reports the failures that a click
 * would leave silent. runPress reads the two required options, checks the container, then gives
 * the intent an environment of the pending queue, a capturing logger and the shared widget center.
 * It waits for the intent to finish before choosing the status, because the captured log message
 * is the only sign of failure it looks at. The container checks must come first, since the file
 * manager is moved into the queue.
 */
#include "cli/headless_commands/press_command.hpp"

#include "cli/framework/common_options.hpp"
#include "cli/framework/container_policy.hpp"
#include "cli/framework/reporting.hpp"
#include "core/intent/toggle_habit_intent.hpp"
#include "core/storage/app_group.hpp"
#include "core/storage/widget_log.hpp"

#include <cerrno>
#include <charconv>
#include <fmt/format.h>
#include <sys/stat.h>

namespace tavrin::cli {

namespace {

constexpr OptionSpec pressOptions[] = {
    containerOption,
    {"--habit", true},
    {"--day", true},
};

// Any signed 64-bit value, written in decimal with an optional minus sign.
std::optional<std::int64_t> dayNumber(std::string_view text)
{
    // from_chars takes a minus sign but no plus sign or leading space, and stops at the first
    // character it cannot use. Hence the test that the end was reached: "-5" gives -5, "12x" stops
    // at the x and is refused, and 9223372036854775808, one above the largest value, is refused as
    // out of range.
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int runPress(const ParsedArguments& arguments)
{
    auto habit = arguments.value("--habit");
    auto dayText = arguments.value("--day");
    if (!habit || !dayText)
        return reportUsageError(pressCommand(), "--habit and --day are both required");
    auto day = dayNumber(*dayText);
    if (!day)
        return reportUsageError(
            pressCommand(), fmt::format("--day \"{}\" is not a signed 64-bit integer", *dayText));

    // The intent itself ignores a habit that is no UUID; say so, as the run
    // still completes.
    if (!UUID::parse(*habit))
        reportError(pressCommand(),
                    fmt::format("\"{}\" is not a UUID; nothing was parked", *habit));

    // A click on the widget fails silently, as it must; a command says why.
    auto fileManager = fileManagerFor(arguments);
    // An empty location means that the app group has no container at all. This is told apart from
    // a location whose path is missing or is no directory, which the stat call below finds.
    const auto container = fileManager.containerLocation(appGroupIdentifier());
    if (!container) {
        reportError(pressCommand(),
                    fmt::format("the app group \"{}\" has no container here (see --container); "
                                "nothing was parked",
                                appGroupIdentifier()));
        return exitUsage;
    }
    if (auto refused = refuseUntrustedContainer(pressCommand(), fileManager))
        return *refused;
    // errno has to be read straight after stat fails, before another call can change it. stat
    // follows symbolic links, so a link to a directory counts as a directory.
    struct stat status;
    std::string unusable;
    if (::stat(container->c_str(), &status) != 0)
        unusable = platformError(errno).description;
    else if (!S_ISDIR(status.st_mode))
        unusable = "not a directory";
    if (!unusable.empty()) {
        reportError(pressCommand(),
                    fmt::format("cannot use the container {}: {}; nothing was parked",
                                container->string(), unusable));
        return exitUsage;
    }

    std::optional<std::string> failure;
    // This logger carries the widget log's subsystem and category, but its sink stores the message
    // in the local variable. The sink holds a reference, so the variable must outlive the run of
    // the intent. A second record would overwrite the first, and a record of any level counts as a
    // failure.
    const Logger failures(widgetLog().subsystem(), widgetLog().category(),
                          [&failure](const LogRecord& record) { failure = record.message; });
    ToggleHabitIntent intent;
    intent.habitID.setWrappedValue(*habit);
    intent.day.setWrappedValue(*day);
    // This is the last use of the file manager: after the move it must not be read again.
    ToggleHabitIntent::Environment environment{PendingActionQueue(std::move(fileManager)), failures,
                                               WidgetCenter::shared()};
    // Waiting here matters twice over: the check below would otherwise run before the sink had
    // written, and returning early would destroy the variable to which the sink refers.
    intent.perform(std::move(environment)).get();
    if (failure) {
        reportError(pressCommand(), *failure);
        return exitSystemFailure;
    }
    // A habit that is no UUID also ends here when nothing was logged, so its message on stderr
    // goes with status 0.
    return exitSuccess;
}

} // namespace

const Command& pressCommand()
{
    static const Command command{
        "press",
        "press --habit TEXT --day N [--container DIR]",
        "Runs the widget's toggle intent with TEXT as its habit id and N as its day, as a click "
        "on\n"
        "the habit's control does: the press is parked as one file in the container's\n"
        "\"pending-actions\" directory for the main application, and the widget is asked to "
        "reload.\n"
        "A TEXT that is no UUID parks nothing. Unlike a click, which fails silently into the\n"
        "widget log, the command says why a press could not be parked and exits non-zero.\n\n"
        "Options:\n"
        "  --habit TEXT     the habit's id, a UUID in either case\n"
        "  --day N          the day number shown on the control, any signed 64-bit integer\n"
        "                   (\"--day -5\" and \"--day=-5\" both work)\n"
        "  --container DIR  use DIR as the shared container instead of the app group's\n"
        "  --help           show this help\n\n"
        "Exit status: 0 once the press has run; 2 for a usage error or a container that is\n"
        "missing or no directory; 3 when the press could not be written.\n",
        pressOptions,
        0,
        &runPress,
    };
    return command;
}

} // namespace tavrin::cli
