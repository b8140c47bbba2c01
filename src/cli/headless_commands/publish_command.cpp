/*
 * Publishes one snapshot document into the shared container, and supplies the reading and failure
 * reporting that `sync` uses too. runPublish goes from the operand count through the container
 * policy to reading, publishing and at last the request to reload. Reading and publishing fail
 * with the same PublishFailure type, so both end in reportPublishFailure, which picks the form of
 * the message and the exit status.
 */
#include "cli/headless_commands/publish_command.hpp"

#include "cli/framework/common_options.hpp"
#include "cli/framework/container_policy.hpp"
#include "cli/framework/reporting.hpp"
#include "core/storage/snapshot_publisher.hpp"
#include "core/timeline/widget_kind.hpp"
#include "core/widgetkit/widget_center.hpp"

#include <fmt/format.h>
#include <unistd.h>

namespace tavrin::cli {

namespace {

constexpr OptionSpec noReloadOption{"--no-reload", false};
constexpr OptionSpec publishOptions[] = {containerOption, noReloadOption};
constexpr std::string_view standardInputOperand = "-";

// Failures are grouped by what the caller has to look at: 1 for the document's content, 2 for a
// file or container that cannot be used, 3 for a failed write.
int exitStatusFor(PublishFailure::Kind kind)
{
    switch (kind) {
    case PublishFailure::Kind::notASnapshot:
    case PublishFailure::Kind::changedWhileRead:
        return exitFailure;
    case PublishFailure::Kind::unreadableDocument:
    case PublishFailure::Kind::unusableContainer:
        return exitUsage;
    case PublishFailure::Kind::writeFailed:
        return exitSystemFailure;
    }
    // The switch has no default, so a compiler can warn when a new kind is not handled. This
    // return covers a value outside the enumerators, where running off the end of the function
    // would be undefined.
    return exitSystemFailure;
}

int runPublish(const ParsedArguments& arguments)
{
    if (arguments.operands.size() != 1)
        return reportUsageError(publishCommand(), arguments.operands.empty()
                                                      ? "no file given (\"-\" reads standard input)"
                                                      : "more than one file given");

    const auto fileManager = fileManagerFor(arguments);
    // Done before the document is read, so that a refused container leaves standard input
    // unconsumed.
    if (auto refused = refuseUntrustedContainer(publishCommand(), fileManager))
        return *refused;
    auto document = readDocumentOperand(arguments.operands.front());
    // A read failure is carried over into the result type of publishing, so one check below
    // handles both steps, and publishSnapshot is not called without a document.
    Result<void, PublishFailure> published =
        document ? publishSnapshot(fileManager, *document) : failed(document.error());
    if (!published)
        return reportPublishFailure(publishCommand(), published.error());
    // Reached only after a successful publish: a reload after a failure would make the hosts read
    // the container again for nothing.
    if (!arguments.has(noReloadOption.name))
        WidgetCenter::shared().reloadTimelines(widgetKind);
    return exitSuccess;
}

} // namespace

Result<std::string, PublishFailure> readDocumentOperand(std::string_view operand)
{
    // Only the exact operand "-" means standard input; a file of that name can still be given as
    // "./-". The other operands are copied into a string because a string_view does not promise a
    // terminating null.
    return operand == standardInputOperand ? readSnapshotDocument(STDIN_FILENO)
                                           : readSnapshotDocument(std::string(operand));
}

int reportPublishFailure(const Command& command, const PublishFailure& failure)
{
    // A document the decoder refuses is told exactly as `check` tells it.
    if (failure.kind == PublishFailure::Kind::notASnapshot)
        fmt::print(stderr, "{}\n", failure.description);
    else
        reportError(command, failure.description);
    // The status depends on the kind alone, so `publish` and `sync` answer the same failure with
    // the same number.
    return exitStatusFor(failure.kind);
}

const Command& publishCommand()
{
    static const Command command{
        "publish",
        "publish [--container DIR] [--no-reload] FILE|-",
        "Decodes FILE, or standard input for \"-\", with the widget's own decoder. When it "
        "decodes,\n"
        "writes its bytes unchanged (keys of the application's own survive) as\n"
        "\"widget-snapshot.json\" in the shared container: a temporary file, flushed, renamed "
        "over\n"
        "the old one and the directory flushed, so the widget reads the old snapshot or the whole\n"
        "new one, also after a power cut. A missing container is created (mode 0700). Then asks\n"
        "every widget host to reload, as `tavrin-widget reload` does. Prints nothing on success.\n"
        "When the document does not decode, prints the same one line as `check` and writes "
        "nothing.\n"
        "A document larger than 16 MiB is refused.\n\n"
        "Options:\n"
        "  --container DIR  use DIR as the shared container instead of the app group's\n"
        "  --no-reload      do not ask for a reload: for an application that removes the applied\n"
        "                   presses next and then runs `tavrin-widget reload`, so that no widget\n"
        "                   reads the new snapshot while the presses in it are still parked\n"
        "  --help           show this help\n\n"
        "Exit status: 0 when published; 1 when the document does not decode or changed while it\n"
        "was read; 2 for a usage error, a FILE that is not a readable regular file or is too\n"
        "large, or a container that cannot be used; 3 when the snapshot could not be written or\n"
        "flushed. On any failure the old snapshot stays as it was.\n",
        publishOptions,
        anyNumberOfOperands,
        &runPublish,
    };
    return command;
}

} // namespace tavrin::cli
