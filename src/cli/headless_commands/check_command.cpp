/*
 * Tells why a snapshot file would or would not be accepted, using the same decoder as the widget.
 * The path comes from the operand or the container, the file is read up to a size limit, decoded,
 * and then scanned again for repeated keys. The exit status separates two kinds of failure: a
 * document that is refused, by size or by decoding, ends in the failure status, while a missing
 * container or an unreadable file ends in the usage status. Results go to stdout, complaints to
 * stderr.
 */
#include "cli/headless_commands/check_command.hpp"

#include "cli/framework/common_options.hpp"
#include "cli/framework/reporting.hpp"
#include "core/foundation/directory_trust.hpp"
#include "core/foundation/file_reading.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "core/storage/app_group.hpp"
#include "core/storage/file_size_limits.hpp"
#include "core/storage/snapshot_loader.hpp"

#include <cerrno>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <vector>

namespace tavrin::cli {

namespace {

constexpr OptionSpec checkOptions[] = {containerOption};

// Zero takes the plural: "0 habits", "1 habit", "2 habits".
std::string counted(std::size_t count, std::string_view singular, std::string_view plural)
{
    return fmt::format("{} {}", count, count == 1 ? singular : plural);
}

// Why `--container DIR` gave no container, by the lookup's own test.
std::string whyNoContainer(const std::string& directory)
{
    // A missing directory is not an error to trustDirectory: it succeeds with `exists` unset, so
    // that case is tested apart from the failures. ENOTDIR gets its own wording, and other errors
    // carry their description along.
    auto trusted = trustDirectory(directory);
    if (trusted && !trusted->exists)
        return fmt::format("the container {} does not exist", directory);
    if (!trusted && trusted.error().code == ENOTDIR)
        return fmt::format("the container {} is not a directory", directory);
    if (!trusted)
        return fmt::format("cannot use the container {}: {}", directory,
                           trusted.error().description);
    // It became one after the lookup.
    return fmt::format("cannot use the container {}", directory);
}

// The file to check: FILE when given, else the snapshot in the container; or
// why there is no container.
Result<std::filesystem::path, std::string> snapshotPath(const ParsedArguments& arguments)
{
    // FILE wins over --container: when both are given, the container is not looked up.
    if (!arguments.operands.empty())
        return std::filesystem::path(arguments.operands.front());
    auto container = fileManagerFor(arguments).containerURL(appGroupIdentifier());
    if (!container) {
        if (auto directory = arguments.value(containerOption.name))
            return failed(whyNoContainer(*directory));
        return failed(
            fmt::format("no shared container for the app group \"{}\"", appGroupIdentifier()));
    }
    return *container / snapshotFileName;
}

// The first key written more than once in one object. The widget reads the first
// value; Python's json and many other readers take the last, so the
// application's own tools may see another snapshot than the widget.
std::optional<std::string> repeatedKey(std::string_view document)
{
    using Event = nlohmann::json::parse_event_t;
    // One set of keys per open object, innermost last, so equal keys in different objects do not
    // clash. In {"a":{"a":1},"a":2} the inner "a" goes into a second set, which is dropped when
    // that object closes; the last "a" meets the first one in the outer set, insert reports false,
    // and "a" is the answer. A key event comes only inside an object, so back() has a set to look
    // at.
    std::vector<std::set<std::string>> openObjects;
    std::optional<std::string> repeated;
    auto watch = [&](int, Event event, nlohmann::json& parsed) {
        if (event == Event::object_start)
            openObjects.emplace_back();
        else if (event == Event::object_end)
            openObjects.pop_back();
        else if (event == Event::key && !repeated &&
                 !openObjects.back().insert(parsed.get<std::string>()).second)
            repeated = parsed.get<std::string>();
        // Only the keys matter: the values are not kept.
        return event != Event::value;
    };
    // The parse is run for the callback's effect alone. The last argument turns exceptions off, so
    // malformed text would give a discarded result instead of a throw.
    [[maybe_unused]] const auto keysOnly = nlohmann::json::parse(document, watch, false);
    return repeated;
}

int runCheck(const ParsedArguments& arguments)
{
    // This command sets no operand limit in its `Command`, so the framework lets any number
    // through and the count is tested here with a message of its own.
    if (arguments.operands.size() > 1)
        return reportUsageError(checkCommand(), "more than one file given");
    // Uses reportError, not reportUsageError: the status is the usage one, but no usage line is
    // printed.
    auto path = snapshotPath(arguments);
    if (!path) {
        reportError(checkCommand(), path.error());
        return exitUsage;
    }
    auto contents = readRegularFile(*path, maximumSnapshotDocumentSize);
    if (!contents && contents.error().code == EFBIG) {
        // The widget would not show it: a refused document, not an unreadable one.
        std::error_code unknown;
        // The error_code overload does not throw. If the size cannot be read, the message says
        // just "more than" the limit, without a measured size.
        const auto size = std::filesystem::file_size(*path, unknown);
        const std::string measured = unknown ? "more" : fmt::format("{} bytes, more", size);
        reportError(checkCommand(),
                    fmt::format("{}: {} than the {} bytes a snapshot may have", path->string(),
                                measured, maximumSnapshotDocumentSize));
        return exitFailure;
    }
    if (!contents) {
        reportError(checkCommand(), fmt::format("cannot read {}: {}", path->string(),
                                                contents.error().description));
        return exitUsage;
    }

    // A document must decode before its keys are scanned, so the warning below concerns only
    // snapshots the widget can read.
    auto decoded = decodeWidgetSnapshotReportingFailure(*contents);
    if (!decoded) {
        fmt::print(stderr, "{}\n", describe(decoded.error()));
        return exitFailure;
    }
    // This is a warning only: the summary is still printed and the status is still success. dump()
    // puts the key in quotes and escapes it, so a key containing a quote stays readable.
    if (auto key = repeatedKey(*contents))
        reportError(checkCommand(),
                    fmt::format("warning: the key {} appears more than once in one object; the "
                                "widget reads the first value, many other JSON readers the last",
                                nlohmann::json(*key).dump()));
    const WidgetSnapshot& snapshot = *decoded;
    fmt::print("day {}, validUntil {}, {}, {}\n", snapshot.day,
               formatInternetDate(snapshot.validUntil),
               counted(snapshot.habits.size(), "habit", "habits"),
               counted(snapshot.week.size(), "week day", "week days"));
    return exitSuccess;
}

} // namespace

// Built on the first call and shared by later ones. runCheck calls this function for its messages,
// which works because construction only stores the address of runCheck and does not call it.
const Command& checkCommand()
{
    static const Command command{
        "check",
        "check [--container DIR] [FILE]",
        "Decodes FILE, or without it the \"widget-snapshot.json\" of the shared container, with "
        "the\n"
        "widget's own decoder. On success prints the day, validUntil and the numbers of habits "
        "and\n"
        "week days; otherwise prints the first offending place as a JSON path and the reason, such "
        "as\n"
        "  $.habits[2].lastSeven: missing key\n"
        "It also warns about a key written more than once in one object: the widget reads its\n"
        "first value.\n\n"
        "Options:\n"
        "  --container DIR  use DIR as the shared container instead of the app group's\n"
        "  --help           show this help\n\n"
        "Exit status: 0 when the file decodes, 1 when it does not or is larger than the 16 MiB\n"
        "the widget reads, 2 for a usage error, a missing container or a file that cannot be\n"
        "read.\n",
        checkOptions,
        anyNumberOfOperands,
        &runCheck,
    };
    return command;
}

} // namespace tavrin::cli
