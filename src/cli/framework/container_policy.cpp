/*
 * Checks the container first and the queue second, stopping at the first one refused.
 */
#include "cli/framework/container_policy.hpp"

#include "cli/framework/reporting.hpp"
#include "core/storage/queue_location.hpp"

#include <fmt/format.h>

namespace tavrin::cli {

std::optional<int> refuseUntrustedContainer(const Command& command, const FileManager& fileManager)
{
    auto container = trustedContainer(fileManager);
    if (!container) {
        reportError(command, container.error().description);
        return exitUsage;
    }
    if (auto queue = queueLocation(fileManager); !queue) {
        reportError(command, queue.error().description);
        return exitUsage;
    }
    // The lookup can succeed and still hold no container; then there is nothing to warn about and
    // the command goes on to handle that itself.
    if (*container && (*container)->othersMayWrite)
        reportError(command, fmt::format("warning: other users may write in the container {}",
                                         (*container)->path.string()));
    return std::nullopt;
}

} // namespace tavrin::cli
