/*
 * Works out which desktop entry decides whether the widget starts at login, and edits the user's
 * one. Lookup goes through the user's directory and then the system's, stopping at the first entry
 * that exists, even one that says no. Reading an entry therefore has three outcomes: a missing one
 * moves the search on, while one that starts the program or does not ends it. Switching off
 * depends on the system entries too, because deleting the user's file could uncover one that
 * starts the widget.
 */
#include "host/start_at_login.hpp"

#include "core/foundation/file_reading.hpp"
#include "core/foundation/file_writing.hpp"
#include "core/foundation/lossless_text.hpp"

#include <glib.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace tavrin::host {

namespace {

constexpr const char* autostartFolder = "autostart";
constexpr std::string_view defaultSystemConfigDirectories = "/etc/xdg";
// Far beyond any desktop entry; each is read whole when the menu opens.
constexpr std::size_t largestEntry = std::size_t{64} << 10;
constexpr const char* entryGroup = "Desktop Entry";
constexpr const char* hiddenKey = "Hidden";
// GNOME's own switch for an entry, which its settings write.
constexpr const char* gnomeEnabledKey = "X-GNOME-Autostart-enabled";

std::string describe(std::string_view what, const std::filesystem::path& path,
                     std::string_view reason)
{
    return std::string(what) + " " + withControlsEscaped(path.string()) + ": " +
           withControlsEscaped(reason);
}

// Whether the group's boolean key is set to `value`; a missing or unreadable
// key is not.
bool booleanIs(GKeyFile* keys, const char* key, bool value)
{
    GError* error = nullptr;
    const bool read = g_key_file_get_boolean(keys, entryGroup, key, &error);
    // GLib returns FALSE along with the error for a missing key, so without this check an entry
    // lacking the GNOME key would look switched off.
    if (error) {
        g_error_free(error);
        return false;
    }
    return read == value;
}

// None when there is no entry of the name; otherwise whether it starts its
// program. An entry that cannot be read or is not one starts nothing.
std::optional<bool> entryStarts(const std::filesystem::path& file)
{
    auto text = readRegularFile(file, largestEntry);
    // Only a missing file or folder lets the search go on; with any other error the entry still
    // counts, as one that starts nothing.
    if (!text && (text.error().code == ENOENT || text.error().code == ENOTDIR))
        return std::nullopt;
    if (!text)
        return false;
    GKeyFile* keys = g_key_file_new();
    const bool starts =
        g_key_file_load_from_data(keys, text->data(), text->size(), G_KEY_FILE_NONE, nullptr) &&
        g_key_file_has_group(keys, entryGroup) && !booleanIs(keys, hiddenKey, true) &&
        !booleanIs(keys, gnomeEnabledKey, false);
    g_key_file_free(keys);
    return starts;
}

std::optional<std::filesystem::path> absoluteDirectory(const char* value)
{
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

} // namespace

AutostartDirectories AutostartDirectories::fromEnvironment()
{
    AutostartDirectories directories;
    // A relative XDG_CONFIG_HOME is passed over like an unset one, so HOME gets its turn.
    if (auto config = absoluteDirectory(std::getenv("XDG_CONFIG_HOME")))
        directories.user = *config / autostartFolder;
    else if (auto home = absoluteDirectory(std::getenv("HOME")))
        directories.user = *home / ".config" / autostartFolder;

    const char* listed = std::getenv("XDG_CONFIG_DIRS");
    std::string_view list = listed && *listed ? listed : defaultSystemConfigDirectories;
    // Takes one directory per turn and keeps their order, since earlier ones win. "/a::b:/c" gives
    // /a/autostart and /c/autostart: the empty piece and the relative b are dropped. The default
    // stands in for an unset or empty variable, not for a list with nothing usable in it.
    while (!list.empty()) {
        const auto colon = list.find(':');
        const std::string entry(list.substr(0, colon));
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        if (auto directory = absoluteDirectory(entry.c_str()))
            directories.system.push_back(*directory / autostartFolder);
    }
    return directories;
}

// The file name is made from m_entry because `entry` has been moved from by then, which relies on
// m_fileName being declared after m_entry.
StartAtLogin::StartAtLogin(AutostartDirectories directories, AutostartEntry entry)
    : m_directories(std::move(directories))
    , m_entry(std::move(entry))
    , m_fileName(autostartFileName(m_entry.applicationId, m_entry.widget))
{
}

std::optional<std::filesystem::path> StartAtLogin::userFile() const
{
    if (!m_directories.user)
        return std::nullopt;
    return *m_directories.user / m_fileName;
}

bool StartAtLogin::systemEntryStarts() const
{
    // The condition tests whether an entry exists, not whether it starts anything, so a hidden one
    // in an earlier directory masks a later one.
    for (const auto& directory : m_directories.system)
        if (auto starts = entryStarts(directory / m_fileName))
            return *starts;
    return false;
}

bool StartAtLogin::enabled() const
{
    if (auto file = userFile())
        if (auto starts = entryStarts(*file))
            return *starts;
    return systemEntryStarts();
}

Result<void, std::string> StartAtLogin::enable() const
{
    return write(AutostartVisibility::shown);
}

Result<void, std::string> StartAtLogin::disable() const
{
    // The hidden entry goes into the same file that enable() writes, replacing what the user had
    // there.
    if (systemEntryStarts())
        return write(AutostartVisibility::hidden);
    auto file = userFile();
    // Without a user directory there is no entry to remove, which counts as success.
    if (!file)
        return {};
    std::error_code error;
    // A file that is already absent is not an error, so disabling twice succeeds.
    std::filesystem::remove(*file, error);
    if (error)
        return failed(describe("cannot remove", *file, error.message()));
    return {};
}

Result<void, std::string> StartAtLogin::write(AutostartVisibility visibility) const
{
    auto file = userFile();
    if (!file)
        return failed(std::string("there is no autostart directory: neither XDG_CONFIG_HOME nor "
                                  "HOME is set"));
    // Made before the directory, so a failure here leaves nothing new on disk.
    auto text = autostartEntryText(m_entry, visibility);
    if (!text)
        return failed(describe("cannot write", *file, text.error()));
    // Has a value here, because userFile() returned one.
    const auto& directory = *m_directories.user;
    if (auto made = createDirectories(directory, std::filesystem::perms::owner_all); !made)
        return failed(describe("cannot make", directory, made.error().description));
    // Only the user's own session reads it, and it names their container.
    if (auto written = writeFileAtomically(directory, m_fileName, *text, flushDirectory,
                                           privateFilePermissions);
        !written)
        return failed(describe("cannot write", *file, written.error().description));
    return {};
}

} // namespace tavrin::host
