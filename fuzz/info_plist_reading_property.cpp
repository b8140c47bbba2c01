/*
 * Writes each input as a bundle's Info.plist and checks which app group, and which container
 * directory, come out of it. PlistScene owns the directories and ScopedDataHome points
 * XDG_DATA_HOME at them while the containers are looked up. checkContainer then judges both the
 * resolved group and the raw input taken as a group name.
 */
#include "fuzz/properties.hpp"

#include "core/foundation/file_manager.hpp"
#include "core/storage/app_group.hpp"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace tavrin::fuzzing {

namespace {

// A bundle whose Info.plist each input replaces, and a data directory with
// directories inside and beside it that a group must never reach but the
// one it names.
class PlistScene {
public:
    PlistScene()
    {
        // Memory where there is some: the plist is rewritten for every input,
        // and on a disk each rewrite of a truncated file is flushed.
        std::filesystem::path base = ::access("/dev/shm", W_OK) == 0
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        auto pattern = (base / "tavrin-fuzz-plist-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_root = pattern;
        // The nested "a/b" and the sibling "outside" give names such as "a/b" and "../outside" a
        // real directory to reach.
        for (const char* directory : {"bundle", "data/group.example", "data/a/b", "outside"})
            std::filesystem::create_directories(m_root / directory);
    }
    ~PlistScene()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::filesystem::path bundle() const { return m_root / "bundle"; }
    std::filesystem::path dataHome() const { return m_root / "data"; }

private:
    std::filesystem::path m_root;
};

class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::filesystem::path& path)
    {
        // Copied, as setenv may invalidate the pointer. A variable that was not set leaves m_old
        // empty and is unset again at the end, which differs from being set to nothing.
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            m_old = old;
        ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~ScopedDataHome()
    {
        if (m_old)
            ::setenv("XDG_DATA_HOME", m_old->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

private:
    std::optional<std::string> m_old;
};

Violation checkContainer(const std::filesystem::path& dataHome, const std::string& group)
{
    auto container = FileManager::defaultManager().containerURL(group);
    if (!container)
        return std::nullopt;
    // No container at all is accepted for any name, but one that is returned needs a name that is
    // a single path component. For "a/b" the parent would be data/a, not the data directory.
    bool single = !group.empty() && group != "." && group != ".." &&
                  group.find('/') == std::string::npos && group.find('\0') == std::string::npos;
    if (!single || container->parent_path() != dataHome || container->filename() != group)
        return "the group \"" + group + "\" names the container " + container->string();
    return std::nullopt;
}

} // namespace

Violation checkInfoPlistReading(std::string_view input)
{
    // Made once and kept for the whole process, so inputs share it and must run one at a time.
    static const PlistScene scene;
    {
        // The inner scope closes the file, which flushes it, before the bundle reads it.
        std::ofstream file(scene.bundle() / "Info.plist", std::ios::binary | std::ios::trunc);
        file.write(input.data(), std::streamsize(input.size()));
    }
    Bundle bundle{scene.bundle()};
    auto value = bundle.objectForInfoDictionaryKey(appGroupInfoKey);
    auto group = resolveAppGroupIdentifier(bundle);
    bool named = value && value->type == PropertyListValue::Type::string && !value->string.empty();
    if (named ? group != value->string : group != defaultAppGroupIdentifier())
        return "the group \"" + group + "\" is not what the plist holds";

    ScopedDataHome dataHome(scene.dataHome());
    // The raw input is tried too, as it can hold names that never come out of a plist that parses.
    for (const std::string& candidate : {group, std::string(input)})
        if (auto violation = checkContainer(scene.dataHome(), candidate))
            return violation;
    return std::nullopt;
}

} // namespace tavrin::fuzzing
