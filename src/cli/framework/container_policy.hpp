#pragma once

#include "cli/framework/command.hpp"
#include "core/foundation/file_manager.hpp"

#include <optional>

namespace tavrin::cli {

// The one policy for every command that uses the container: a container or
// queue that is not to be trusted (another user's, or a link that is not the
// user's own to the user's own directory) is refused with one line naming it
// and the reason, and the usage status is returned; one that others may write
// is used after one warning line. None when the command may go on.
[[nodiscard]] std::optional<int> refuseUntrustedContainer(const Command& command,
                                                          const FileManager& fileManager);

} // namespace tavrin::cli
