/*
 * Removes parked presses by the id found in their content, and can check on its own whether the
 * queue is readable at all. Both functions find the queue through queueLocation and keep three
 * outcomes apart: a queue that cannot be used is a failure, an absent one counts as empty, and a
 * file that cannot be removed is only noted in the result while the loop goes on.
 */
#include "core/storage/pending_action_removal.hpp"

#include "core/foundation/directory.hpp"
#include "core/model/pending_widget_action_coding.hpp"
#include "core/storage/app_group.hpp"
#include "core/storage/file_size_limits.hpp"
#include "core/storage/pending_action_queue.hpp"
#include "core/storage/queue_location.hpp"

#include <algorithm>
#include <cerrno>
#include <fmt/format.h>
#include <set>

namespace tavrin {

namespace {

QueueDirectoryFailure queueFailure(const std::filesystem::path& queue, const PlatformError& error)
{
    return {fmt::format("cannot read the queue {}: {}", queue.string(), error.description)};
}

} // namespace

Result<void, QueueDirectoryFailure> checkQueueDirectory(const FileManager& fileManager)
{
    auto queue = queueLocation(fileManager);
    if (!queue)
        return failed(QueueDirectoryFailure{queue.error().description});
    if (!*queue)
        return {};
    auto directory = Directory::open(**queue);
    if (!directory) {
        // The queue may vanish between being located and being opened; that counts as no queue,
        // not as a failure.
        if (directory.error().code == ENOENT)
            return {};
        return failed(queueFailure(**queue, directory.error()));
    }
    if (auto names = directory->entryNames(); !names)
        return failed(queueFailure(**queue, names.error()));
    return {};
}

Result<PendingActionRemoval, QueueDirectoryFailure>
removePendingActions(const FileManager& fileManager, std::span<const UUID> ids)
{
    PendingActionRemoval removal;
    std::set<UUID> wanted(ids.begin(), ids.end());
    std::set<UUID> matched;
    // Collects the ids that no file matched, in the order asked and each once: for A, B, A with
    // only B in the queue it adds a single A. Every successful return goes through it.
    auto unmatched = [&] {
        for (const UUID& id : ids)
            if (!matched.contains(id) &&
                std::ranges::find(removal.unmatchedIDs, id) == removal.unmatchedIDs.end())
                removal.unmatchedIDs.push_back(id);
        return removal;
    };

    auto located = queueLocation(fileManager);
    if (!located)
        return failed(QueueDirectoryFailure{located.error().description});
    const auto& queue = *located;
    if (!queue)
        return unmatched();
    auto directory = Directory::openForChanges(*queue);
    if (!directory) {
        if (directory.error().code == ENOENT)
            return unmatched();
        return failed(queueFailure(*queue, directory.error()));
    }
    auto names = directory->entryNames();
    if (!names)
        return failed(queueFailure(*queue, names.error()));

    PendingWidgetActionDecoder decoder;
    std::string contents;
    for (std::size_t index = 0; index < names->size(); ++index) {
        std::string_view name = (*names)[index];
        if (!isQueueFileName(name) ||
            !directory->readRegularFile(name.data(), contents, maximumPendingActionFileSize))
            continue;
        auto action = decoder.decode(contents);
        if (!action || !wanted.contains(action->id))
            continue;
        // Recorded before the removal is tried, so an id whose file cannot be removed is not
        // reported as unmatched too. The loop goes on after a match, since several files may hold
        // the same id.
        matched.insert(action->id);
        // Gone between the read and now, by another remover: what was asked holds.
        if (auto removed = directory->removeFile(name.data());
            !removed && removed.error().code != ENOENT)
            removal.failedFiles.push_back({std::string(name), removed.error()});
        else
            removal.removedFiles.emplace_back(name);
    }
    // Flushing matters only if an entry is gone. When it fails, the files stay listed as removed
    // and the name "." stands for the directory itself.
    if (!removal.removedFiles.empty())
        if (auto synchronized = directory->synchronize(); !synchronized)
            removal.failedFiles.push_back({".", synchronized.error()});
    return unmatched();
}

} // namespace tavrin
