#include "core/foundation/file_reading.hpp"

#include "core/foundation/retry_on_interrupt.hpp"

#include <cerrno>
#include <fcntl.h>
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

Result<void> readOpenFile(int descriptor, std::string& contents)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        return failed(platformError(errno));
    if (S_ISDIR(status.st_mode))
        return failed(platformError(EISDIR));
    if (!S_ISREG(status.st_mode))
        return failed(PlatformError{EINVAL, "Not a regular file"});

    // The size is a hint, as the file may change while it is read. A read of a
    // regular file comes back short only at its end, so one that stops short
    // exactly at the size fstat gave has reached the end, and saves the call
    // that would read nothing; otherwise read on until nothing comes.
    auto expectedSize = static_cast<std::size_t>(status.st_size);
    contents.resize(expectedSize + 1);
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
        if (static_cast<std::size_t>(count) < requested && length == expectedSize)
            break;
    }
    contents.resize(length);
    return {};
}

} // namespace

Result<void> readRegularFileAt(int directoryDescriptor, const char* name, std::string& contents)
{
    Descriptor file{
        ::openat(directoryDescriptor, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.get() < 0)
        return failed(platformError(errno));
    return readOpenFile(file.get(), contents);
}

Result<std::string> readRegularFile(const std::filesystem::path& path)
{
    std::string contents;
    if (auto read = readRegularFileAt(AT_FDCWD, path.c_str(), contents); !read)
        return failed(read.error());
    return contents;
}

} // namespace tavrin
