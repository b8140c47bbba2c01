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

Result<void> makeDirectory(const std::filesystem::path& path)
{
    if (::mkdir(path.c_str(), 0777) == 0)
        return {};
    int error = errno;
    struct stat status;
    if (error == EEXIST && ::stat(path.c_str(), &status) == 0)
        return existingDirectory(status);
    return failed(platformError(error));
}

Result<void> writeAll(int descriptor, std::string_view contents)
{
    while (!contents.empty()) {
        ssize_t count =
            retryOnInterrupt([&] { return ::write(descriptor, contents.data(), contents.size()); });
        if (count < 0)
            return failed(platformError(errno));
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

Result<void> flushDirectory(const std::filesystem::path& directory)
{
    int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return failed(platformError(errno));
    Result<void> flushed;
    // Some file systems cannot flush a directory; the rename stands there anyway.
    if (::fsync(descriptor) != 0 && errno != EINVAL)
        flushed = failed(platformError(errno));
    ::close(descriptor);
    return flushed;
}

} // namespace

Result<void> createDirectories(const std::filesystem::path& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) == 0)
        return existingDirectory(status);
    auto parent = path.parent_path();
    if (!parent.empty() && parent != path)
        if (auto made = createDirectories(parent); !made)
            return made;
    return makeDirectory(path);
}

Result<void> writeFileAtomically(const std::filesystem::path& directory, std::string_view name,
                                 std::string_view contents)
{
    auto temporary = directory / temporaryNameFor(name);
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return failed(platformError(errno));

    auto written = writeAndFlush(descriptor, contents);
    if (::close(descriptor) != 0 && written)
        written = failed(platformError(errno));
    if (written && ::rename(temporary.c_str(), (directory / name).c_str()) != 0)
        written = failed(platformError(errno));
    if (!written) {
        ::unlink(temporary.c_str());
        return written;
    }
    return flushDirectory(directory);
}

} // namespace tavrin
