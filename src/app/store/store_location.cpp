/*
 * Works out where the habit database lives and makes the directory for it. defaultStoreFile only
 * builds a path from the environment and touches no file; prepareStoreDirectory then creates what
 * is missing above that path.
 */
#include "app/store/store_location.hpp"

#include "core/foundation/platform_error.hpp"

#include <cerrno>
#include <cstdlib>
#include <fmt/format.h>
#include <sys/stat.h>

namespace tavrin::app {

namespace {
constexpr std::string_view storeDirectoryName = "tavrin";
constexpr std::string_view storeFileName = "habits.sqlite3";
constexpr mode_t privateDirectoryMode = 0700;
} // namespace

Result<std::filesystem::path, StoreFailure> defaultStoreFile()
{
    std::filesystem::path dataHome;
    // The test for a leading slash also rules out an empty variable, whose first character is the
    // terminator, so it falls through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        dataHome = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        dataHome = std::filesystem::path(home) / ".local" / "share";
    else
        return tl::unexpected(
            StoreFailure{"no data directory: neither XDG_DATA_HOME nor HOME is an absolute path"});
    return dataHome / storeDirectoryName / storeFileName;
}

Result<void, StoreFailure> prepareStoreDirectory(const std::filesystem::path& file)
{
    const auto directory = file.parent_path();
    std::filesystem::path partial;
    // Walks down from the root, making one level at a time, since mkdir does not create parents.
    // EEXIST is the normal answer for levels already there.
    for (const auto& component : directory) {
        partial /= component;
        if (::mkdir(partial.c_str(), privateDirectoryMode) != 0 && errno != EEXIST)
            return tl::unexpected(StoreFailure{
                fmt::format("{}: {}", partial.string(), platformError(errno).description)});
    }
    struct stat status {};
    // EEXIST is also what mkdir gives for a plain file of that name, so the end result is checked
    // here. stat follows links, so a link to a directory is accepted.
    if (::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return tl::unexpected(StoreFailure{fmt::format("{}: not a directory", directory.string())});
    return {};
}

} // namespace tavrin::app
