/*
 * Turns a group identifier into the path of its container directory. The factories decide where to
 * look: in a fixed directory, or under a data directory read from the environment once, when the
 * manager is made. containerLocation only computes the path; containerURL starts from that result
 * and adds the check on disk.
 */
#include "core/foundation/file_manager.hpp"

#include "core/foundation/directory_trust.hpp"

#include <cstdlib>

namespace tavrin {

namespace {

std::optional<std::filesystem::path> absoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // An empty or relative value counts as unset, so a relative XDG_DATA_HOME falls through to
    // HOME.
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

// The identifier becomes exactly one path component, so that no value, read
// from a plist or elsewhere, can steer the lookup outside the data directory.
bool isSinglePathComponent(std::string_view identifier)
{
    return !identifier.empty() && identifier != "." && identifier != ".." &&
           identifier.find('/') == std::string_view::npos &&
           identifier.find('\0') == std::string_view::npos;
}

} // namespace

FileManager FileManager::defaultManager()
{
    FileManager manager;
    if (auto dataHome = absoluteVariable("XDG_DATA_HOME"))
        manager.m_dataHome = std::move(dataHome);
    else if (auto home = absoluteVariable("HOME"))
        manager.m_dataHome = *home / ".local" / "share";
    return manager;
}

FileManager FileManager::withContainer(std::filesystem::path directory)
{
    FileManager manager;
    manager.m_fixedContainer = std::move(directory);
    return manager;
}

std::optional<std::filesystem::path>
FileManager::containerLocation(std::string_view groupIdentifier) const
{
    // A fixed container is returned before the identifier is looked at, so even an empty one gets
    // it.
    if (m_fixedContainer)
        return m_fixedContainer;
    if (!m_dataHome || !isSinglePathComponent(groupIdentifier))
        return std::nullopt;
    return *m_dataHome / std::string(groupIdentifier);
}

std::optional<std::filesystem::path>
FileManager::containerURL(std::string_view groupIdentifier) const
{
    auto container = containerLocation(groupIdentifier);
    if (!container)
        return std::nullopt;
    // A failed check and a missing directory both end as none; the reason is not passed on.
    auto trusted = trustDirectory(*container);
    if (!trusted || !trusted->exists)
        return std::nullopt;
    return container;
}

} // namespace tavrin
