/*
 * Finds the shared container and the queue directory inside it, testing each with trustDirectory
 * before its path is given out. queueLocation builds on trustedContainer, so a container that
 * fails the test ends the search before the queue is looked at. Callers have to tell a failure
 * from an empty optional, which means there is nothing there yet.
 */
#include "core/storage/queue_location.hpp"

#include "core/foundation/directory_trust.hpp"
#include "core/storage/app_group.hpp"
#include "core/storage/pending_action_queue.hpp"

#include <fmt/format.h>

namespace tavrin {

Result<std::optional<ContainerLocation>, LocationFailure>
trustedContainer(const FileManager& fileManager)
{
    auto container = fileManager.containerLocation(appGroupIdentifier());
    if (!container)
        return std::nullopt;
    auto trusted = trustDirectory(*container);
    if (!trusted)
        return failed(LocationFailure{
            trusted.error(), fmt::format("cannot use the container {}: {}", container->string(),
                                         trusted.error().description)});
    // A container that does not exist yet is still a success, with exists false; queueLocation
    // turns that into no queue.
    return ContainerLocation{*container, trusted->exists, trusted->othersMayWrite};
}

Result<std::optional<std::filesystem::path>, LocationFailure>
queueLocation(const FileManager& fileManager)
{
    auto container = trustedContainer(fileManager);
    if (!container)
        return failed(container.error());
    if (!*container || !(*container)->exists)
        return std::nullopt;
    auto queue = (*container)->path / pendingActionsDirectoryName;
    auto trusted = trustDirectory(queue);
    if (!trusted)
        return failed(LocationFailure{trusted.error(),
                                      fmt::format("cannot use the queue {}: {}", queue.string(),
                                                  trusted.error().description)});
    if (!trusted->exists)
        return std::nullopt;
    std::error_code unresolved;
    // The error_code overload reports a file system error instead of throwing it; the unresolved
    // path is then returned.
    auto resolved = std::filesystem::canonical(queue, unresolved);
    return unresolved ? queue : resolved;
}

} // namespace tavrin
