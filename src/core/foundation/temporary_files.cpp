/*
 * Builds the names of temporary files and later recognises them again to clear away abandoned
 * ones. temporaryNameFor and finalNameOf are two halves of one format and must change together, or
 * leftovers are no longer found. The sweep deletes a file only when its name has that form, the
 * caller accepts the final name, and it is a regular file older than the given age.
 */
#include "core/foundation/temporary_files.hpp"

#include "core/foundation/uuid.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

constexpr std::string_view hiddenPrefix = ".";
constexpr std::string_view temporarySuffix = ".tmp";
constexpr std::size_t uuidTextLength = 36;

// The final name a temporary name stands for, when it has the form
// ".<final>.<UUID>.tmp".
std::optional<std::string_view> finalNameOf(std::string_view name)
{
    // 1 + 1 + 36 + 4 = 42 characters surround the final name, so a name of 42 or fewer would leave
    // it empty and is refused.
    const std::size_t fixedLength =
        hiddenPrefix.size() + 1 + uuidTextLength + temporarySuffix.size();
    if (name.size() <= fixedLength || !name.starts_with(hiddenPrefix) ||
        !name.ends_with(temporarySuffix))
        return std::nullopt;
    name.remove_prefix(hiddenPrefix.size());
    name.remove_suffix(temporarySuffix.size());
    const auto unique = name.substr(name.size() - uuidTextLength);
    name.remove_suffix(uuidTextLength);
    const auto id = UUID::parse(unique);
    // UUID::parse also takes lower-case letters; comparing with uuidString lets through only the
    // upper-case spelling that temporaryNameFor writes.
    if (!name.ends_with('.') || !id || id->uuidString() != unique)
        return std::nullopt;
    name.remove_suffix(1);
    return name;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

} // namespace

std::string temporaryNameFor(std::string_view finalName)
{
    std::string name(hiddenPrefix);
    name.append(finalName).append(".").append(UUID::random().uuidString());
    name.append(temporarySuffix);
    return name;
}

void removeStaleTemporaryFiles(const std::filesystem::path& directory,
                               const std::function<bool(std::string_view)>& isOwnFinalName,
                               std::chrono::seconds age)
{
    std::unique_ptr<DIR, DirectoryCloser> listing(::opendir(directory.c_str()));
    if (!listing)
        return;
    // The descriptor belongs to listing and must not be closed here. Working relative to it keeps
    // fstatat and unlinkat in the directory being listed, even if its path is renamed meanwhile.
    const int descriptor = ::dirfd(listing.get());
    const auto oldest = std::chrono::system_clock::now() - age;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        const auto finalName = finalNameOf(name);
        if (!finalName || !isOwnFinalName(*finalName))
            continue;
        struct stat status;
        // A symbolic link is judged as itself, not by its target, and so is skipped as not
        // regular.
        if (::fstatat(descriptor, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode))
            continue;
        const auto written = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(status.st_mtim.tv_sec) +
                std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
        if (written < oldest)
            ::unlinkat(descriptor, entry->d_name, 0);
    }
}

} // namespace tavrin
