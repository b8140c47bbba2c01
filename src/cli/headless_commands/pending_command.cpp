/*
 * Lists or removes the presses parked in the container's queue, depending on whether --remove is
 * given. The command record leads to runPending, which settles the container policy and the mix of
 * options before it calls one of two workers. Listing reads the queue through PendingActionQueue
 * and prints text or JSON on standard output. Removal parses the IDs, hands them over in one call
 * to removePendingActions and turns the outcome into messages and an exit status.
 */
#include "cli/headless_commands/pending_command.hpp"

#include "cli/framework/common_options.hpp"
#include "cli/framework/container_policy.hpp"
#include "cli/framework/reporting.hpp"
#include "core/foundation/date.hpp"
#include "core/foundation/lossless_text.hpp"
#include "core/model/pending_widget_action_coding.hpp"
#include "core/storage/pending_action_queue.hpp"
#include "core/storage/pending_action_removal.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tavrin::cli {

namespace {

constexpr OptionSpec jsonOption{"--json", false};
constexpr OptionSpec removeOption{"--remove", false};
constexpr OptionSpec pendingOptions[] = {containerOption, jsonOption, removeOption};

nlohmann::ordered_json toJson(const ParkedPress& press)
{
    // The ordered type keeps the keys in the order written here. The file name goes through
    // withReplacementCharacters because dump() throws on a string that is not valid UTF-8, so one
    // odd name would otherwise end the whole listing.
    nlohmann::ordered_json object = {
        {"id", press.action.id.uuidString()},
        {"habitID", press.action.habitID.uuidString()},
        {"day", press.action.day},
        {"kind", toString(press.action.kind)},
        {"requestedAt", formatInternetDate(press.action.requestedAt)},
        {"file", withReplacementCharacters(press.fileName)},
    };
    // JSON holds only text; a name that is not UTF-8 keeps its bytes here.
    if (!isUtf8(press.fileName))
        object["fileBase64"] = base64Encoded(press.fileName);
    return object;
}

int listPresses(const ParsedArguments& arguments)
{
    auto fileManager = fileManagerFor(arguments);
    // parkedPresses() is used below with no error to check, so a queue that cannot be read has to
    // be caught here; the caller then gets an error and not a list that looks empty.
    if (auto readable = checkQueueDirectory(fileManager); !readable) {
        reportError(pendingCommand(), readable.error().description);
        return exitUsage;
    }
    auto presses = PendingActionQueue(fileManager).parkedPresses();
    if (arguments.has(jsonOption.name)) {
        // Starting from an explicit array makes an empty queue print as []; a default-constructed
        // JSON value would print as null.
        auto list = nlohmann::ordered_json::array();
        for (auto& press : presses)
            list.push_back(toJson(press));
        fmt::print("{}\n", list.dump(2));
        return exitSuccess;
    }
    // The file name comes last because it alone may contain spaces, so a reader can split off the
    // five fields before it. Escaping control characters keeps a name with a newline in it on one
    // line.
    for (auto& press : presses)
        fmt::print("{} {} {} {} {} {}\n", press.action.id.uuidString(),
                   press.action.habitID.uuidString(), press.action.day, toString(press.action.kind),
                   formatInternetDate(press.action.requestedAt), escapedForDisplay(press.fileName));
    return exitSuccess;
}

int removePresses(const ParsedArguments& arguments)
{
    // Without this check a bare --remove would run with an empty list and could pass for a
    // successful removal.
    if (arguments.operands.empty())
        return reportUsageError(pendingCommand(), "--remove needs at least one ID");
    // Every ID is checked before anything is removed.
    std::vector<UUID> ids;
    for (auto& text : arguments.operands) {
        auto id = UUID::parse(text);
        if (!id)
            return reportUsageError(pendingCommand(),
                                    fmt::format("\"{}\" is not a UUID; nothing was removed", text));
        // IDs are only collected here. With the operands of a valid ID followed by "abc", the loop
        // returns at "abc" and the valid one is not removed either.
        ids.push_back(*id);
    }

    auto outcome = removePendingActions(fileManagerFor(arguments), ids);
    // Two levels of failure are kept apart: an error here means that the removal as a whole did
    // not take place, while trouble with single IDs or files arrives inside a successful outcome
    // and is reported one by one below.
    if (!outcome) {
        reportError(pendingCommand(),
                    fmt::format("{}; nothing was removed", outcome.error().description));
        return exitUsage;
    }
    const auto& removal = *outcome;
    for (auto& id : removal.unmatchedIDs)
        reportError(pendingCommand(),
                    fmt::format("no parked press has the id {}", id.uuidString()));
    for (auto& failed : removal.failedFiles)
        reportError(pendingCommand(),
                    fmt::format("cannot remove {}: {}", failed.fileName, failed.error.description));
    // A file that could not be removed outranks an ID that matched nothing. With one of each, both
    // are named on stderr and the status is 3, not 1.
    if (!removal.failedFiles.empty())
        return exitSystemFailure;
    return removal.unmatchedIDs.empty() ? exitSuccess : exitFailure;
}

int runPending(const ParsedArguments& arguments)
{
    // The policy is settled before the branch, so it covers listing and removal alike. A filled
    // optional means refusal and already holds the exit status.
    if (auto refused = refuseUntrustedContainer(pendingCommand(), fileManagerFor(arguments)))
        return *refused;
    if (arguments.has(removeOption.name)) {
        if (arguments.has(jsonOption.name))
            return reportUsageError(pendingCommand(), "--json lists; it does not go with --remove");
        return removePresses(arguments);
    }
    // The command record admits any number of operands because --remove needs them, so the listing
    // form has to turn them away itself.
    if (!arguments.operands.empty())
        return reportUsageError(pendingCommand(), fmt::format("unexpected argument \"{}\"",
                                                              arguments.operands.front()));
    return listPresses(arguments);
}

} // namespace

const Command& pendingCommand()
{
    // The record is built once, on the first call, and lives until the program ends. The workers
    // above call pendingCommand() to name the command in their errors and get this same object.
    static const Command command{
        "pending",
        "pending [--container DIR] [--json] | pending [--container DIR] --remove ID...",
        "Lists the presses parked in the container's \"pending-actions\" directory exactly as the\n"
        "widget reads them: every file named \"*.json\" that decodes, earliest requestedAt first,\n"
        "equal times in the directory's order. Apply them in this order. One line per press:\n"
        "  ID HABITID DAY primary REQUESTEDAT FILE\n"
        "where FILE, the file's name in the queue, has each backslash doubled and each control\n"
        "character or byte that is not UTF-8 written \\xHH; or with --json one JSON array of\n"
        "objects with \"id\", \"habitID\", \"day\", \"kind\", \"requestedAt\" and \"file\", where\n"
        "a name that is not UTF-8 has U+FFFD for each stray byte in \"file\" and its bytes in\n"
        "base64 in \"fileBase64\". No container or no queue is an empty list.\n\n"
        "With --remove, removes the queue files whose content decodes to a press with one of the\n"
        "IDs (UUIDs in either case; the file name is not trusted), then flushes the directory.\n"
        "Remove a press only after publishing a snapshot that includes it. A file that does not\n"
        "decode to one of the IDs is never removed.\n\n"
        "Options:\n"
        "  --container DIR  use DIR as the shared container instead of the app group's\n"
        "  --json           list as JSON\n"
        "  --remove         remove the presses with the IDs given\n"
        "  --help           show this help\n\n"
        "Exit status: 0 on success; 1 when an ID matched no parked press (named on stderr; the\n"
        "others are still removed); 2 for a usage error, an ID that is no UUID (nothing is\n"
        "removed), or a container or queue that cannot be read; 3 when a file could not be\n"
        "removed or the queue not flushed (named on stderr).\n",
        pendingOptions,
        anyNumberOfOperands,
        &runPending,
    };
    return command;
}

} // namespace tavrin::cli
