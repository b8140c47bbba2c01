#include "core/foundation/directory.hpp"

#include "core/foundation/file_reading.hpp"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace tavrin {

std::optional<Directory> Directory::open(const std::filesystem::path& path)
{
    int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    return Directory{descriptor};
}

std::variant<Directory, PlatformError> Directory::openForChanges(const std::filesystem::path& path)
{
    int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return platformError(errno);
    return Directory{descriptor};
}

Directory::Directory(Directory&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

Directory& Directory::operator=(Directory&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

Directory::~Directory()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::optional<EntryNames> Directory::entryNames() const
{
    // fdopendir takes the descriptor over, so list through a duplicate and
    // keep ours for the reads that follow.
    int listing = ::openat(m_descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return std::nullopt;
    DIR* stream = ::fdopendir(listing);
    if (!stream) {
        ::close(listing);
        return std::nullopt;
    }
    EntryNames names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (!entry)
            break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        names.add(name);
    }
    bool failed = errno != 0;
    ::closedir(stream);
    if (failed)
        return std::nullopt;
    return names;
}

std::optional<PlatformError> Directory::readRegularFile(const char* name,
                                                        std::string& contents) const
{
    return readRegularFileAt(m_descriptor, name, contents);
}

std::optional<PlatformError> Directory::removeFile(const char* name) const
{
    if (::unlinkat(m_descriptor, name, 0) != 0)
        return platformError(errno);
    return std::nullopt;
}

std::optional<PlatformError> Directory::synchronize() const
{
    // Some file systems cannot flush a directory; the change stands there anyway.
    if (::fsync(m_descriptor) != 0 && errno != EINVAL)
        return platformError(errno);
    return std::nullopt;
}

} // namespace tavrin
