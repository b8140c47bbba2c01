#pragma once

#include "core/foundation/result.hpp"

#include <filesystem>
#include <string>

namespace tavrin {

// Reads a regular file whole. The file is opened non-blocking and checked with
// fstat before any read, so a FIFO, a device or a directory under the expected
// name answers at once as unreadable instead of blocking the caller.
Result<std::string> readRegularFile(const std::filesystem::path& path);

// The same, for `name` inside the directory open as `directoryDescriptor`,
// into `contents`, whose allocation is reused across many small files.
Result<void> readRegularFileAt(int directoryDescriptor, const char* name, std::string& contents);

} // namespace tavrin
