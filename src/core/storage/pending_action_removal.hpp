#pragma once

#include "core/foundation/file_manager.hpp"
#include "core/foundation/result.hpp"
#include "core/foundation/uuid.hpp"

#include <span>
#include <string>
#include <vector>

namespace tavrin {

// What a removal did, for the ids asked for.
struct PendingActionRemoval {
    struct FailedFile {
        std::string fileName;
        PlatformError error;
    };

    std::vector<std::string> removedFiles;
    std::vector<UUID> unmatchedIDs;      // no queue file decoded to them
    std::vector<FailedFile> failedFiles; // decoded to an id but could not be removed
};

// Why the queue could not be worked on at all; nothing was removed.
struct QueueDirectoryFailure {
    std::string description;
};

// Fails when the container or the queue is not to be trusted, or the queue
// exists but cannot be listed, saying why; success when it can be, or when
// there is no container or no queue (an empty queue). The widget's reader sees such a queue as
// empty, which a main application must not mistake for "nothing to apply".
Result<void, QueueDirectoryFailure> checkQueueDirectory(const FileManager& fileManager);

// Removes every "*.json" queue file whose content decodes, as the widget's
// reader decodes it, to a press whose `id` is one of `ids`. The file name is
// not trusted, since the widget takes a press's identity from the content; a
// file that does not decode is never removed, and neither is a file being
// written (its temporary name does not end in ".json"). The queue directory is
// flushed after the removals, so they survive a power cut. The container and
// the queue are found as every reader and writer finds them
// (queue_location.hpp): a link is followed only where the user's own link
// leads to the user's own directory. No container or no queue leaves every id
// unmatched.
Result<PendingActionRemoval, QueueDirectoryFailure>
removePendingActions(const FileManager& fileManager, std::span<const UUID> ids);

} // namespace tavrin
