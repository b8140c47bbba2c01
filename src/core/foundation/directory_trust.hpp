#pragma once

#include "core/foundation/result.hpp"

#include <filesystem>
#include <string>

namespace tavrin {

// What a directory the widget shares with its main application may be: the
// user's own, or the user's own symbolic link to a directory of the user's (a
// data directory kept on another disk). Another user's directory, or any link
// another user made or that leads to another user's directory, is refused:
// what it holds, or where it leads, is theirs to change.
struct TrustedDirectory {
    bool exists = false;
    // Group or others may write in it: used, with a warning.
    bool othersMayWrite = false;
};

// Only the last component is judged. The failure says why, without the path:
// the platform's error (ENOTDIR for a file, a FIFO), or EPERM with the owner's
// story.
[[nodiscard]] Result<TrustedDirectory> trustDirectory(const std::filesystem::path& path);

} // namespace tavrin
