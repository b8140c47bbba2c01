#pragma once

#include "core/foundation/platform_error.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tavrin {

// Reads a regular file whole. The file is opened non-blocking and checked with
// fstat before any read, so a FIFO, a device or a directory under the expected
// name answers at once as unreadable instead of blocking the caller.
std::variant<std::string, PlatformError> readRegularFileOrError(const std::filesystem::path& path);
std::optional<std::string> readRegularFile(const std::filesystem::path& path);

// The same, for `name` inside the directory open as `directoryDescriptor`,
// into `contents`, whose allocation is reused across many small files.
std::optional<PlatformError> readRegularFileAt(int directoryDescriptor, const char* name,
                                               std::string& contents);

} // namespace tavrin
