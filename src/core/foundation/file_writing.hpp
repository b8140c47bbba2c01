#pragma once

#include "core/foundation/result.hpp"

#include <filesystem>
#include <string_view>

namespace tavrin {

// Creates the directory and any missing parents with default permissions. An
// existing directory is success; anything else standing in the way is an
// error ("Not a directory").
Result<void> createDirectories(const std::filesystem::path& path);

// Places `contents` in `directory` under `name` atomically and durably: a
// temporary file whose name does not end in the final extension is written and
// flushed, renamed over `name`, and the directory is flushed. Readers see the
// old file or the complete new one, and after a power cut never an empty or
// partial one. On failure the temporary file is removed.
Result<void> writeFileAtomically(const std::filesystem::path& directory, std::string_view name,
                                 std::string_view contents);

} // namespace tavrin
