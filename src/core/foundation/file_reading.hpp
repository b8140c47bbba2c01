#pragma once

#include "core/foundation/result.hpp"

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// A size limit that no read reaches.
inline constexpr std::size_t noSizeLimit = std::numeric_limits<std::size_t>::max();

// Whether a read must see the file still: `steady` reads it twice and fails
// with `fileChangedWhileRead` when the two differ or the file's size or times
// moved, as when it is rewritten in place while read, which could give a mix
// of two versions.
enum class Steadiness { any, steady };
inline constexpr int fileChangedWhileRead = ESTALE;

// Reads a regular file whole. The file is opened non-blocking and checked with
// fstat before any read, so a FIFO, a device or a directory under the expected
// name answers at once as unreadable instead of blocking the caller. A file of
// more than `sizeLimit` bytes, by fstat or as it is read, fails with EFBIG
// ("File too large").
Result<std::string> readRegularFile(const std::filesystem::path& path,
                                    std::size_t sizeLimit = noSizeLimit,
                                    Steadiness steadiness = Steadiness::any);

// The same, for `name` inside the directory open as `directoryDescriptor`,
// into `contents`, whose allocation is reused across many small files.
Result<void> readRegularFileAt(int directoryDescriptor, const char* name, std::string& contents,
                               std::size_t sizeLimit);

// Reads `name`, listed as a regular file inside the directory open as
// `directoryDescriptor`, into `buffer` (grown, never shrunk, its old bytes
// not cleared) without fstat: opened non-blocking and without following a
// link, so that what was put under the name since the listing cannot block
// the caller or lead elsewhere; a read of a regular file comes back short
// only at its end. More than `sizeLimit` bytes fails with EFBIG.
Result<std::string_view> readListedRegularFileAt(int directoryDescriptor, const char* name,
                                                 std::vector<char>& buffer, std::size_t sizeLimit);

// Reads an open descriptor, such as standard input, to its end. Passing
// `sizeLimit` bytes fails with EFBIG as soon as it is seen, so an endless
// stream is not read for ever.
Result<std::string> readToEnd(int descriptor, std::size_t sizeLimit);

} // namespace tavrin
