#pragma once

#include "platform/foundation/platform_error.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {

// An open directory: its entries are listed and its files read relative to it,
// so a long listing does not resolve the directory's path once per file.
class Directory {
public:
    static std::optional<Directory> open(const std::filesystem::path& path);

    Directory(Directory&& other) noexcept;
    Directory& operator=(Directory&& other) noexcept;
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory();

    // The names of the entries, one level, in the platform's order; every name
    // but "." and "..", those beginning with a dot included. None when the
    // listing fails part way.
    std::optional<std::vector<std::string>> entryNames() const;

    // Reads the entry `name` whole into `contents` when it is a regular file
    // (see file_reading).
    std::optional<PlatformError> readRegularFile(const std::string& name,
                                                 std::string& contents) const;

private:
    explicit Directory(int descriptor)
        : m_descriptor(descriptor)
    {
    }

    int m_descriptor = -1;
};

} // namespace tavrin
