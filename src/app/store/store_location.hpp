#pragma once

#include "app/store/store_failure.hpp"
#include "core/foundation/result.hpp"

#include <filesystem>

namespace tavrin::app {

// "$XDG_DATA_HOME/tavrin/habits.sqlite3", or under "$HOME/.local/share" when
// XDG_DATA_HOME is unset or not an absolute path.
Result<std::filesystem::path, StoreFailure> defaultStoreFile();

// Creates the file's directory, and any missing parents, for the owner only
// (0700); an existing directory is left as it is.
Result<void, StoreFailure> prepareStoreDirectory(const std::filesystem::path& file);

} // namespace tavrin::app
