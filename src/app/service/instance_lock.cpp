/*
 * Wraps an flock on an opened file in a movable object that owns the descriptor; closing it
 * releases the lock, and the file itself stays on disk.
 */
#include "app/service/instance_lock.hpp"

#include "core/foundation/retry_on_interrupt.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace tavrin::app {

namespace {
constexpr int privateFileMode = 0600;
}

Result<std::optional<InstanceLock>> InstanceLock::take(const std::filesystem::path& file)
{
    const int descriptor = retryOnInterrupt([&] {
        return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, privateFileMode);
    });
    if (descriptor < 0)
        return tl::unexpected(platformError(errno));
    if (retryOnInterrupt([&] { return ::flock(descriptor, LOCK_EX | LOCK_NB); }) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        // LOCK_NB answers at once when the lock is held elsewhere, which is an empty result and
        // not an error.
        if (error == EWOULDBLOCK)
            return std::optional<InstanceLock>{};
        return tl::unexpected(platformError(error));
    }
    return std::optional<InstanceLock>{InstanceLock{descriptor}};
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

// A moved-from object holds -1 and closes nothing.
InstanceLock::~InstanceLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace tavrin::app
