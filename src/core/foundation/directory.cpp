/*
 * Owns the descriptor of an open directory and lists, reads, removes and flushes entries relative
 * to it. A caller lists the names once and passes that listing back with an index to read each
 * file. A removal is a separate step from the flush that makes it last. Failed system calls come
 * back as errors built from errno, and a descriptor of -1 marks an object that was moved from.
 */
#include "core/foundation/directory.hpp"

#include "core/foundation/file_reading.hpp"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace tavrin {

namespace {

ListedKind listedKind(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return ListedKind::regularFile;
    case DT_LNK:
        return ListedKind::link;
    // Kept apart from `other`, since readListedFile still tries an unknown entry but refuses one
    // known to be something else.
    case DT_UNKNOWN:
        return ListedKind::unknown;
    default:
        return ListedKind::other;
    }
}

} // namespace

Result<Directory> Directory::open(const std::filesystem::path& path)
{
    // O_DIRECTORY makes anything but a directory fail, and O_CLOEXEC keeps the descriptor out of
    // programs this process executes.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return failed(platformError(errno));
    return Directory{descriptor};
}

Result<Directory> Directory::openForChanges(const std::filesystem::path& path)
{
    int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return failed(platformError(errno));
    return Directory{descriptor};
}

// The source is left with -1, so only one of the two destructors closes the descriptor.
Directory::Directory(Directory&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

Directory& Directory::operator=(Directory&& other) noexcept
{
    // Without this check, assigning an object to itself would close the descriptor it goes on
    // using.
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

// Opening "." anew, unlike dup, gives the listing a read position of its own, so every call starts
// at the first entry.
Result<EntryNames> Directory::entryNames() const
{
    // fdopendir takes the descriptor over, so list through a duplicate and
    // keep ours for the reads that follow.
    int listing = ::openat(m_descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return failed(platformError(errno));
    DIR* stream = ::fdopendir(listing);
    if (!stream) {
        // Taken before close, which may overwrite errno.
        auto error = platformError(errno);
        ::close(listing);
        return failed(error);
    }
    EntryNames names;
    for (;;) {
        // readdir returns null both at the end and on a failure; only errno tells them apart, so
        // it must be zero before each call.
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (!entry)
            break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        names.add(name, listedKind(entry->d_type));
    }
    // Saved before closedir can change it; zero means the loop reached the end.
    int listingError = errno;
    ::closedir(stream);
    if (listingError != 0)
        return failed(platformError(listingError));
    return names;
}

Result<void> Directory::readRegularFile(const char* name, std::string& contents,
                                        std::size_t sizeLimit) const
{
    return readRegularFileAt(m_descriptor, name, contents, sizeLimit);
}

Result<std::string_view> Directory::readListedFile(const EntryNames& names, std::size_t index,
                                                   std::vector<char>& buffer,
                                                   std::size_t sizeLimit) const
{
    const char* name = names[index].data();
    switch (names.kind(index)) {
    case ListedKind::regularFile:
        return readListedRegularFileAt(m_descriptor, name, buffer, sizeLimit);
    case ListedKind::other:
        return failed(PlatformError{EINVAL, "Not a regular file"});
    // The listing does not settle whether these lead to a regular file, so they are read the way
    // readRegularFile does it, at the cost of an extra copy.
    case ListedKind::link:
    case ListedKind::unknown:
        break;
    }
    std::string contents;
    if (auto read = readRegularFileAt(m_descriptor, name, contents, sizeLimit); !read)
        return failed(read.error());
    buffer.assign(contents.begin(), contents.end());
    // The view points into `buffer` and holds only until the buffer is changed, as the next read
    // does.
    return std::string_view{buffer.data(), buffer.size()};
}

Result<void> Directory::removeFile(const char* name) const
{
    // With no flags, unlinkat removes no directories; such an entry comes back as a failure.
    if (::unlinkat(m_descriptor, name, 0) != 0)
        return failed(platformError(errno));
    return {};
}

Result<void> Directory::synchronize() const
{
    // Some file systems cannot flush a directory; the change stands there anyway.
    if (::fsync(m_descriptor) != 0 && errno != EINVAL)
        return failed(platformError(errno));
    return {};
}

} // namespace tavrin
