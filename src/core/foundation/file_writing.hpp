#pragma once

#include "core/foundation/result.hpp"

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace tavrin {

// rw-rw-rw- less the umask: what every program makes by default.
inline constexpr auto sharedFilePermissions = std::filesystem::perms(0666);
// rw------- whatever the umask: for a file of one user's own.
inline constexpr auto privateFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Creates the directory and any missing parents, each with `permissions` less
// the umask: `mkdir -p` with a mode for every directory it makes. Answers the
// directories it made, outermost first; none when the directory was there. An
// existing directory is success; anything else standing in the way, a dangling
// link included, is an error ("Not a directory").
Result<std::vector<std::filesystem::path>>
createDirectories(const std::filesystem::path& path,
                  std::filesystem::perms permissions = std::filesystem::perms::all);

// Flushes the directory's entries, so that a change in it survives a power
// cut. A file system that cannot flush a directory counts as success: the
// change stands there anyway.
Result<void> flushDirectory(const std::filesystem::path& directory);

// How a writer flushes a directory: flushDirectory, or in a test a step that
// fails as a failing disk would.
using DirectoryFlush = std::function<Result<void>(const std::filesystem::path&)>;

// Places `contents` in `directory` under `name` atomically and durably: a
// temporary file whose name does not end in the final extension is written and
// flushed, renamed over `name`, and the directory is flushed with `flush`.
// Readers see the old file or the complete new one, and after a power cut never
// an empty or partial one. On failure the temporary file is removed. The file
// is made with `permissions` less the umask.
Result<void> writeFileAtomically(const std::filesystem::path& directory, std::string_view name,
                                 std::string_view contents,
                                 const DirectoryFlush& flush = flushDirectory,
                                 std::filesystem::perms permissions = sharedFilePermissions);

} // namespace tavrin
