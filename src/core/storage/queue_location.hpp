#pragma once

#include "core/foundation/file_manager.hpp"
#include "core/foundation/result.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace tavrin {

// The container's "pending-actions" directory under the one policy for links
// and owners (directory_trust.hpp), the same for every reader, writer and
// remover: none when there is no container location, no container or no
// queue yet; a failure naming the place and the reason when the container or
// the queue is not to be trusted. A trusted link is given resolved, so that
// what is parked through it can be removed through it.
struct LocationFailure {
    PlatformError error;
    std::string description; // the place and the reason, for a message
};
[[nodiscard]] Result<std::optional<std::filesystem::path>, LocationFailure>
queueLocation(const FileManager& fileManager);

// The container under the same policy: where it is (it may not exist yet), or
// a failure naming it and the reason. A container others may write is used;
// `othersMayWrite` says so for a warning.
struct ContainerLocation {
    std::filesystem::path path;
    bool exists = false;
    bool othersMayWrite = false;
};
[[nodiscard]] Result<std::optional<ContainerLocation>, LocationFailure>
trustedContainer(const FileManager& fileManager);

} // namespace tavrin
