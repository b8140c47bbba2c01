#pragma once

#include "core/foundation/result.hpp"

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

namespace tavrin {

// A size limit that no read reaches.
inline constexpr std::size_t noSizeLimit = std::numeric_limits<std::size_t>::max();

// Reads a regular file whole. The file is opened non-blocking and checked with
// fstat before any read, so a FIFO, a device or a directory under the expected
// name answers at once as unreadable instead of blocking the caller. A file of
// more than `sizeLimit` bytes, by fstat or as it is read, fails with EFBIG
// ("File too large").
Result<std::string> readRegularFile(const std::filesystem::path& path,
                                    std::size_t sizeLimit = noSizeLimit);

// The same, for `name` inside the directory open as `directoryDescriptor`,
// into `contents`, whose allocation is reused across many small files.
Result<void> readRegularFileAt(int directoryDescriptor, const char* name, std::string& contents);

// Reads an open descriptor, such as standard input, to its end. Passing
// `sizeLimit` bytes fails with EFBIG as soon as it is seen, so an endless
// stream is not read for ever.
Result<std::string> readToEnd(int descriptor, std::size_t sizeLimit);

} // namespace tavrin
