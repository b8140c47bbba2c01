#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tavrin {

// The name of the temporary file that becomes `finalName` when renamed: hidden,
// unique, and ending in ".tmp" so that it is never taken for a finished file.
std::string temporaryNameFor(std::string_view finalName);

// A writer is done with its temporary file within moments; one an hour old was
// left by a writer killed before its rename.
inline constexpr std::chrono::hours abandonedTemporaryAge{1};

// Removes from `directory` the regular files named by `temporaryNameFor` for a
// final name that `isOwnFinalName` accepts and last written more than `age`
// ago: what a writer killed before its rename left behind. Nothing else is
// touched, and a failure leaves the files where they are.
void removeStaleTemporaryFiles(const std::filesystem::path& directory,
                               const std::function<bool(std::string_view)>& isOwnFinalName,
                               std::chrono::seconds age);

} // namespace tavrin
