#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// Where the app-group container lives. On Linux a group's container is the
// directory "$XDG_DATA_HOME/<group>"; a command line may name another one.
class FileManager {
public:
    // Looks the container up under the XDG data directory of this environment.
    static FileManager defaultManager();
    // Uses `directory` as the container of every group.
    static FileManager withContainer(std::filesystem::path directory);

    // The container directory, or none when the identifier names no single path
    // component, the directory does not exist, or it is not one to trust
    // (directory_trust.hpp).
    std::optional<std::filesystem::path> containerURL(std::string_view groupIdentifier) const;

    // Where the container is or would be, whether or not it exists: for a
    // writer that creates it. None when the identifier names no single path
    // component or no data directory is known.
    std::optional<std::filesystem::path> containerLocation(std::string_view groupIdentifier) const;

private:
    std::optional<std::filesystem::path> m_dataHome;
    std::optional<std::filesystem::path> m_fixedContainer;
};

} // namespace tavrin
