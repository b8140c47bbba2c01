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

std::optional<PlatformError> makeDirectory(const std::filesystem::path& path)
{
    if (::mkdir(path.c_str(), 0777) == 0)
        return std::nullopt;
    int error = errno;
    struct stat status;
    if (error == EEXIST && ::stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? std::nullopt : std::optional{platformError(ENOTDIR)};
    return platformError(error);
}

std::optional<PlatformError> writeAll(int descriptor, std::string_view contents)
{
    while (!contents.empty()) {
        ssize_t count =
            retryOnInterrupt([&] { return ::write(descriptor, contents.data(), contents.size()); });
        if (count < 0)
            return platformError(errno);
        contents.remove_prefix(static_cast<std::size_t>(count));
    }
    return std::nullopt;
}

std::optional<PlatformError> writeAndFlush(int descriptor, std::string_view contents)
{
    if (auto error = writeAll(descriptor, contents))
        return error;
    if (::fsync(descriptor) != 0)
        return platformError(errno);
    return std::nullopt;
}

std::optional<PlatformError> flushDirectory(const std::filesystem::path& directory)
{
    int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return platformError(errno);
    std::optional<PlatformError> error;
    // Some file systems cannot flush a directory; the rename stands there anyway.
    if (::fsync(descriptor) != 0 && errno != EINVAL)
        error = platformError(errno);
    ::close(descriptor);
    return error;
}

} // namespace

std::optional<PlatformError> createDirectories(const std::filesystem::path& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? std::nullopt : std::optional{platformError(ENOTDIR)};
    auto parent = path.parent_path();
    if (!parent.empty() && parent != path)
        if (auto error = createDirectories(parent))
            return error;
    return makeDirectory(path);
}

std::optional<PlatformError> writeFileAtomically(const std::filesystem::path& directory,
                                                 std::string_view name, std::string_view contents)
{
    auto temporary = directory / temporaryNameFor(name);
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return platformError(errno);

    auto error = writeAndFlush(descriptor, contents);
    if (::close(descriptor) != 0 && !error)
        error = platformError(errno);
    if (!error && ::rename(temporary.c_str(), (directory / name).c_str()) != 0)
        error = platformError(errno);
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    return flushDirectory(directory);
}

} // namespace tavrin
