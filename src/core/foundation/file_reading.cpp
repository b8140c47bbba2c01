#include "core/foundation/file_reading.hpp"

#include "core/foundation/retry_on_interrupt.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

class Descriptor {
public:
    explicit Descriptor(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

constexpr std::size_t streamChunkSize = 64 * 1024;
// Most listed files are small: a press is about 200 bytes.
constexpr std::size_t listedFileFirstRead = 4 * 1024;

auto tooLarge()
{
    return failed(platformError(EFBIG));
}

// Reads from the descriptor's position to its end into `contents`. For a
// regular file `fileSize` is the size fstat gave: a hint, as the file may
// change while it is read. A read of a regular file comes back short only at
// its end, so one that stops short exactly at that size has reached the end,
// and saves the call that would read nothing; otherwise, and always for a
// stream, whose reads come back short at will, read on until nothing comes.
Result<void> readAll(int descriptor, std::string& contents, std::optional<std::size_t> fileSize,
                     std::size_t sizeLimit)
{
    contents.resize(fileSize ? *fileSize + 1 : streamChunkSize);
    std::size_t length = 0;
    for (;;) {
        if (length == contents.size())
            contents.resize(contents.size() * 2);
        std::size_t requested = contents.size() - length;
        ssize_t count = retryOnInterrupt(
            [&] { return ::read(descriptor, contents.data() + length, requested); });
        if (count < 0)
            return failed(platformError(errno));
        if (count == 0)
            break;
        length += static_cast<std::size_t>(count);
        if (length > sizeLimit)
            return tooLarge();
        if (fileSize && static_cast<std::size_t>(count) < requested && length == *fileSize)
            break;
    }
    contents.resize(length);
    return {};
}

bool sameTime(const timespec& left, const timespec& right)
{
    return left.tv_sec == right.tv_sec && left.tv_nsec == right.tv_nsec;
}

// Whether the file was written to while it was read: its size, its contents'
// time or its status time moved, or what was read is not its size.
bool changedWhileRead(const struct stat& before, const struct stat& after, std::size_t length)
{
    return before.st_size != after.st_size || !sameTime(before.st_mtim, after.st_mtim) ||
           !sameTime(before.st_ctim, after.st_ctim) ||
           length != static_cast<std::size_t>(after.st_size);
}

Result<void> readOpenFile(int descriptor, std::string& contents, std::size_t sizeLimit,
                          Steadiness steadiness = Steadiness::any)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        return failed(platformError(errno));
    if (S_ISDIR(status.st_mode))
        return failed(platformError(EISDIR));
    if (!S_ISREG(status.st_mode))
        return failed(PlatformError{EINVAL, "Not a regular file"});
    auto fileSize = static_cast<std::size_t>(status.st_size);
    if (fileSize > sizeLimit)
        return tooLarge();
    if (auto read = readAll(descriptor, contents, fileSize, sizeLimit);
        !read || steadiness == Steadiness::any)
        return read;
    // A write moves the contents' time when it begins, not when it ends, so
    // one already under way when the read began shows only as a second read
    // that differs from the first.
    std::string again;
    if (::lseek(descriptor, 0, SEEK_SET) != 0)
        return failed(platformError(errno));
    if (auto reread = readAll(descriptor, again, fileSize, sizeLimit); !reread)
        return reread;
    struct stat after;
    if (::fstat(descriptor, &after) != 0)
        return failed(platformError(errno));
    if (changedWhileRead(status, after, contents.size()) || again != contents)
        return failed(PlatformError{fileChangedWhileRead, "changed while it was read"});
    return {};
}

Result<void> readRegularFileInto(int directoryDescriptor, const char* name, std::string& contents,
                                 std::size_t sizeLimit, Steadiness steadiness = Steadiness::any)
{
    Descriptor file{
        ::openat(directoryDescriptor, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.get() < 0)
        return failed(platformError(errno));
    return readOpenFile(file.get(), contents, sizeLimit, steadiness);
}

} // namespace

Result<void> readRegularFileAt(int directoryDescriptor, const char* name, std::string& contents,
                               std::size_t sizeLimit)
{
    return readRegularFileInto(directoryDescriptor, name, contents, sizeLimit);
}

Result<std::string_view> readListedRegularFileAt(int directoryDescriptor, const char* name,
                                                 std::vector<char>& buffer, std::size_t sizeLimit)
{
    Descriptor file{::openat(directoryDescriptor, name,
                             O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW)};
    if (file.get() < 0)
        return failed(platformError(errno));
    std::size_t capacity = sizeLimit == noSizeLimit ? sizeLimit : sizeLimit + 1;
    if (buffer.size() < std::min(listedFileFirstRead, capacity))
        buffer.resize(std::min(listedFileFirstRead, capacity));
    std::size_t length = 0;
    for (;;) {
        if (length == buffer.size())
            buffer.resize(std::min(buffer.size() * 2, capacity));
        std::size_t requested = buffer.size() - length;
        ssize_t count =
            retryOnInterrupt([&] { return ::read(file.get(), buffer.data() + length, requested); });
        if (count < 0)
            return failed(platformError(errno));
        length += static_cast<std::size_t>(count);
        if (length > sizeLimit)
            return tooLarge();
        if (static_cast<std::size_t>(count) < requested)
            break;
    }
    return std::string_view{buffer.data(), length};
}

Result<std::string> readRegularFile(const std::filesystem::path& path, std::size_t sizeLimit,
                                    Steadiness steadiness)
{
    std::string contents;
    if (auto read = readRegularFileInto(AT_FDCWD, path.c_str(), contents, sizeLimit, steadiness);
        !read)
        return failed(read.error());
    return contents;
}

Result<std::string> readToEnd(int descriptor, std::size_t sizeLimit)
{
    std::string contents;
    if (auto read = readAll(descriptor, contents, std::nullopt, sizeLimit); !read)
        return failed(read.error());
    return contents;
}

} // namespace tavrin
