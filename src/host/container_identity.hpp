#pragma once

#include <filesystem>
#include <string>

namespace tavrin::host {

// The one name of a container however it was given: its absolute path with
// links resolved, so that C, C/, C//, ./C and a link to C are one container;
// for one that does not exist yet, its normalised absolute path. Bytes, as
// paths are. Empty when there is no container location at all.
[[nodiscard]] std::string containerIdentity(const std::filesystem::path& location);

} // namespace tavrin::host
