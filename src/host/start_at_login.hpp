#pragma once

#include "core/foundation/result.hpp"
#include "host/autostart_entry.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavrin::host {

// Where desktops look for the programs to start at login: the user's
// directory, whose entry overrides a system-wide one of the same name, then
// the system's, the first found counting.
struct AutostartDirectories {
    // None without XDG_CONFIG_HOME or HOME.
    std::optional<std::filesystem::path> user;
    std::vector<std::filesystem::path> system;

    // "autostart" in $XDG_CONFIG_HOME (~/.config) and in each of
    // $XDG_CONFIG_DIRS (/etc/xdg); a relative directory is ignored, as the
    // base directory specification says.
    static AutostartDirectories fromEnvironment();
};

// Whether one widget starts at login, and the switch: the widget's own entry
// in the user's autostart directory (autostart_entry.hpp).
class StartAtLogin {
public:
    StartAtLogin(AutostartDirectories directories, AutostartEntry entry);

    // The entry that counts exists and starts the widget: it is not hidden,
    // nor turned off for GNOME. An entry that cannot be read starts nothing.
    [[nodiscard]] bool enabled() const;

    // Writes the entry atomically, private to the user, making the directory
    // (0700) when it is missing.
    [[nodiscard]] Result<void, std::string> enable() const;
    // Removes the user's entry; where a system-wide one would start the
    // widget, writes a hidden entry over it instead.
    [[nodiscard]] Result<void, std::string> disable() const;

    // Where the user's entry is; none without a user directory.
    [[nodiscard]] std::optional<std::filesystem::path> userFile() const;

private:
    [[nodiscard]] Result<void, std::string> write(AutostartVisibility visibility) const;
    [[nodiscard]] bool systemEntryStarts() const;

    AutostartDirectories m_directories;
    AutostartEntry m_entry;
    std::string m_fileName;
};

} // namespace tavrin::host
