/*
 * Publishes a snapshot and removes the presses it includes under one exclusive container lock,
 * then asks the hosts to reload. Everything that can be refused early, such as the IDs, the
 * container policy and the document, is dealt with before the lock is taken. Under the lock the
 * snapshot is replaced first and the presses go second. The removal's outcome is carried out of
 * the locked block and reported after the reload request.
 */
#include "cli/headless_commands/sync_command.hpp"

#include "cli/framework/common_options.hpp"
#include "cli/framework/container_policy.hpp"
#include "cli/framework/reporting.hpp"
#include "cli/headless_commands/publish_command.hpp"
#include "core/foundation/uuid.hpp"
#include "core/storage/container_lock.hpp"
#include "core/storage/pending_action_removal.hpp"
#include "core/storage/snapshot_publisher.hpp"
#include "core/timeline/widget_kind.hpp"
#include "core/widgetkit/widget_center.hpp"

#include <fmt/format.h>

#include <vector>

namespace tavrin::cli {

namespace {

constexpr OptionSpec syncOptions[] = {containerOption};
// A widget holds the lock for one read of a few milliseconds; a holder that
// keeps it longer is another sync, or stuck.
constexpr std::chrono::milliseconds lockPatience{2000};

int runSync(const ParsedArguments& arguments)
{
    if (arguments.operands.empty())
        return reportUsageError(syncCommand(), "no file given (\"-\" reads standard input)");
    std::vector<UUID> applied;
    // The first operand is the document and the rest are IDs: for "snapshot.json A B" the loop
    // parses A and B. Starting at begin() + 1 is valid because an empty list was turned away
    // above. With no IDs the list stays empty and the sync only publishes.
    for (auto text = arguments.operands.begin() + 1; text != arguments.operands.end(); ++text) {
        auto id = UUID::parse(*text);
        if (!id)
            return reportUsageError(
                syncCommand(), fmt::format("\"{}\" is not a UUID; nothing was changed", *text));
        applied.push_back(*id);
    }
    const auto fileManager = fileManagerFor(arguments);
    if (auto refused = refuseUntrustedContainer(syncCommand(), fileManager))
        return *refused;
    // Read before locking, so that a slow writer on standard input does not keep widgets waiting
    // for the lock.
    auto document = readDocumentOperand(arguments.operands.front());
    if (!document)
        return reportPublishFailure(syncCommand(), document.error());

    // Declared outside the block because it is reported after the lock has ended with that block.
    std::optional<PendingActionRemoval> removal;
    {
        // While it is held a widget goes on showing what it showed: it never
        // reads the new snapshot beside the presses the snapshot includes.
        const auto lock =
            ContainerLock::take(fileManager, ContainerLock::Mode::exclusive, lockPatience);
        // Once the 2000 milliseconds are used up the command gives up with status 3. Nothing has
        // been written yet, so the caller can simply run it again.
        if (lock.busy()) {
            reportError(syncCommand(), "another process kept the container locked; nothing was "
                                       "changed, try again");
            return exitSystemFailure;
        }
        // Publishing has to come before removal. If it fails, the presses are still parked and
        // none is lost; in the reverse order a failed write would leave them in neither the queue
        // nor the snapshot.
        if (auto published = publishSnapshot(fileManager, *document); !published)
            return reportPublishFailure(syncCommand(), published.error());
        auto removed = removePendingActions(fileManager, applied);
        if (!removed) {
            // The new snapshot is already in place here, so the message says both what was done
            // and what was not.
            reportError(syncCommand(), fmt::format("published, but {}; nothing was removed",
                                                   removed.error().description));
            return exitUsage;
        }
        removal = std::move(*removed);
    }
    // Asked for after the lock is released, so that a host which reads at once does not have to
    // wait for this process. Unmatched IDs or files that stayed behind do not prevent it, as the
    // snapshot has changed either way.
    WidgetCenter::shared().reloadTimelines(widgetKind);

    for (const auto& id : removal->unmatchedIDs)
        reportError(syncCommand(), fmt::format("no parked press has the id {}", id.uuidString()));
    for (const auto& failedFile : removal->failedFiles)
        reportError(syncCommand(), fmt::format("cannot remove {}: {}", failedFile.fileName,
                                               failedFile.error.description));
    // A file that stayed behind takes precedence over an unmatched ID: with both, the status is 3
    // and not 1.
    if (!removal->failedFiles.empty())
        return exitSystemFailure;
    return removal->unmatchedIDs.empty() ? exitSuccess : exitFailure;
}

} // namespace

const Command& syncCommand()
{
    static const Command command{
        "sync",
        "sync [--container DIR] FILE|- [ID...]",
        "One sync of a main application, as one step for a running widget: publishes FILE (or\n"
        "standard input for \"-\") exactly as `publish` does, removes the parked presses with the\n"
        "IDs (those the new snapshot includes) exactly as `pending --remove` does, then asks\n"
        "every widget host to reload. While it replaces the snapshot and removes the presses it\n"
        "holds the container's lock, so a widget that reads meanwhile waits for it and never\n"
        "shows a press applied twice or undone.\n\n"
        "Options:\n"
        "  --container DIR  use DIR as the shared container instead of the app group's\n"
        "  --help           show this help\n\n"
        "Exit status: 0 when published and every ID removed; 1 when the document does not\n"
        "decode or changed while it was read (nothing changed), or an ID matched no parked press\n"
        "(named on stderr; the rest was done); 2 for a usage error, an ID that is no UUID, a\n"
        "FILE that cannot be read or is too large, or a container or queue that cannot be used;\n"
        "3 when the snapshot could not be written, a press not removed, or the container stayed\n"
        "locked by another process.\n",
        syncOptions,
        anyNumberOfOperands,
        &runSync,
    };
    return command;
}

} // namespace tavrin::cli
