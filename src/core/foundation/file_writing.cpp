/*
 * Creates directory trees and replaces files through POSIX calls. createDirectories climbs to the
 * nearest existing ancestor and makes directories on the way back, collecting them in one vector.
 * writeFileAtomically depends on its order of steps: the contents are flushed before the rename
 * shows them under the final name, and the directory is flushed last.
 */
#include "core/foundation/file_writing.hpp"

#include "core/foundation/retry_on_interrupt.hpp"
#include "core/foundation/temporary_files.hpp"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

// Success for a directory, and "Not a directory" for anything else.
Result<void> existingDirectory(const struct stat& status)
{
    if (!S_ISDIR(status.st_mode))
        return failed(platformError(ENOTDIR));
    return {};
}

// Whether this call made the directory, or found it made meanwhile by
// someone else.
Result<bool> makeDirectory(const std::filesystem::path& path, std::filesystem::perms permissions)
{
    if (::mkdir(path.c_str(), static_cast<mode_t>(permissions)) == 0)
        return true;
    if (errno != EEXIST)
        return failed(platformError(errno));
    // mkdir answers EEXIST for whatever holds the name, so stat tells a directory, or a link to
    // one, from anything else.
    struct stat status;
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return false;
    return failed(platformError(ENOTDIR));
}

Result<void> createMissing(const std::filesystem::path& path, std::filesystem::perms permissions,
                           std::vector<std::filesystem::path>& made)
{
    struct stat status;
    if (::stat(path.c_str(), &status) == 0)
        return existingDirectory(status);
    auto parent = path.parent_path();
    // mkdir makes one level only, so the parent comes first. An empty parent (a relative path) or
    // a path that is its own parent (the root) ends the recursion.
    if (!parent.empty() && parent != path)
        if (auto ready = createMissing(parent, permissions, made); !ready)
            return ready;
    auto madeHere = makeDirectory(path, permissions);
    if (!madeHere)
        return failed(madeHere.error());
    // For "a/b/" the parent is "a/b", made one level up; mkdir then finds it there, so it is
    // listed once.
    if (*madeHere)
        made.push_back(path);
    return {};
}

Result<void> writeAll(int descriptor, std::string_view contents)
{
    while (!contents.empty()) {
        ssize_t count =
            retryOnInterrupt([&] { return ::write(descriptor, contents.data(), contents.size()); });
        if (count < 0)
            return failed(platformError(errno));
        // write may take fewer bytes than offered; the rest is offered again.
        contents.remove_prefix(static_cast<std::size_t>(count));
    }
    return {};
}

Result<void> writeAndFlush(int descriptor, std::string_view contents)
{
    if (auto written = writeAll(descriptor, contents); !written)
        return written;
    if (::fsync(descriptor) != 0)
        return failed(platformError(errno));
    return {};
}

} // namespace

Result<std::vector<std::filesystem::path>> createDirectories(const std::filesystem::path& path,
                                                             std::filesystem::perms permissions)
{
    std::vector<std::filesystem::path> made;
    if (auto ready = createMissing(path, permissions, made); !ready)
        return failed(ready.error());
    return made;
}

Result<void> flushDirectory(const std::filesystem::path& directory)
{
    int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return failed(platformError(errno));
    // The result is settled before close, which may overwrite errno.
    Result<void> flushed;
    if (::fsync(descriptor) != 0 && errno != EINVAL)
        flushed = failed(platformError(errno));
    ::close(descriptor);
    return flushed;
}

Result<void> writeFileAtomically(const std::filesystem::path& directory, std::string_view name,
                                 std::string_view contents, const DirectoryFlush& flush,
                                 std::filesystem::perms permissions)
{
    auto temporary = directory / temporaryNameFor(name);
    // O_EXCL refuses a name already taken, so no existing file is overwritten and a failure here
    // leaves nothing to unlink.
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            static_cast<mode_t>(permissions));
    if (descriptor < 0)
        return failed(platformError(errno));

    auto written = writeAndFlush(descriptor, contents);
    // close runs even after a failed write, so the descriptor is not leaked, but its error never
    // replaces an earlier one.
    if (::close(descriptor) != 0 && written)
        written = failed(platformError(errno));
    if (written && ::rename(temporary.c_str(), (directory / name).c_str()) != 0)
        written = failed(platformError(errno));
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    // The new file already stands under its name here, so a failed flush is reported although the
    // contents have been replaced.
    return flush(directory);
}

} // namespace tavrin
