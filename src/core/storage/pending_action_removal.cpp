#include "core/storage/pending_action_removal.hpp"

#include "core/foundation/directory.hpp"
#include "core/model/pending_widget_action_coding.hpp"
#include "core/storage/app_group.hpp"
#include "core/storage/file_size_limits.hpp"
#include "core/storage/pending_action_queue.hpp"

#include <algorithm>
#include <cerrno>
#include <fmt/format.h>
#include <set>
#include <sys/stat.h>

namespace tavrin {

namespace {

QueueDirectoryFailure queueFailure(const std::filesystem::path& queue, const PlatformError& error)
{
    return {fmt::format("cannot read the queue {}: {}", queue.string(), error.description)};
}

// Refusing to open through a link, the platform answers ELOOP or, for a
// directory, ENOTDIR; the entry itself says which it was.
bool isSymbolicLink(const std::filesystem::path& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The queue directory when there is a container: none without one. A
// container path that names something other than a directory is a failure,
// not an empty queue.
Result<std::optional<std::filesystem::path>, QueueDirectoryFailure>
queueDirectory(const FileManager& fileManager)
{
    auto container = fileManager.containerLocation(appGroupIdentifier());
    if (!container)
        return std::nullopt;
    struct stat status;
    if (::stat(container->c_str(), &status) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        return failed(QueueDirectoryFailure{fmt::format("cannot use the container {}: {}",
                                                        container->string(),
                                                        platformError(errno).description)});
    }
    if (!S_ISDIR(status.st_mode))
        return failed(QueueDirectoryFailure{
            fmt::format("the container {} is not a directory", container->string())});
    return *container / pendingActionsDirectoryName;
}

} // namespace

Result<void, QueueDirectoryFailure> checkQueueDirectory(const FileManager& fileManager)
{
    auto queue = queueDirectory(fileManager);
    if (!queue)
        return failed(queue.error());
    if (!*queue)
        return {};
    auto directory = Directory::open(**queue);
    if (!directory) {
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
    auto unmatched = [&] {
        for (const UUID& id : ids)
            if (!matched.contains(id) &&
                std::ranges::find(removal.unmatchedIDs, id) == removal.unmatchedIDs.end())
                removal.unmatchedIDs.push_back(id);
        return removal;
    };

    auto located = queueDirectory(fileManager);
    if (!located)
        return failed(located.error());
    const auto& queue = *located;
    if (!queue)
        return unmatched();
    auto directory = Directory::openForChanges(*queue);
    if (!directory) {
        if (directory.error().code == ENOENT)
            return unmatched();
        if (isSymbolicLink(*queue))
            return failed(QueueDirectoryFailure{fmt::format(
                "the queue {} is a symbolic link, which could lead out of the container",
                queue->string())});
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
        matched.insert(action->id);
        // Gone between the read and now, by another remover: what was asked holds.
        if (auto removed = directory->removeFile(name.data());
            !removed && removed.error().code != ENOENT)
            removal.failedFiles.push_back({std::string(name), removed.error()});
        else
            removal.removedFiles.emplace_back(name);
    }
    if (!removal.removedFiles.empty())
        if (auto synchronized = directory->synchronize(); !synchronized)
            removal.failedFiles.push_back({".", synchronized.error()});
    return unmatched();
}

} // namespace tavrin
