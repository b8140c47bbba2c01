/*
 * Takes a flock lock on the shared container's directory, trying without blocking until it
 * succeeds, fails outright or runs out of patience. The returned object owns the open descriptor,
 * and closing that descriptor in the destructor is what gives the lock up.
 */
#include "core/storage/container_lock.hpp"

#include "core/foundation/retry_on_interrupt.hpp"
#include "core/storage/app_group.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tavrin {

namespace {

constexpr auto retryInterval = std::chrono::milliseconds{5};

} // namespace

ContainerLock ContainerLock::take(const FileManager& fileManager, Mode mode,
                                  std::chrono::milliseconds patience)
{
    ContainerLock lock;
    const auto container = fileManager.containerURL(appGroupIdentifier());
    if (!container)
        return lock;
    lock.m_descriptor = ::open(container->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock.m_descriptor < 0)
        return lock;
    const int operation = (mode == Mode::shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    // The lock is tried before the clock is checked, so a patience of zero still makes one
    // attempt; with 12 ms the tries come at about 0, 5, 10 and 15 ms.
    while (retryOnInterrupt([&] { return ::flock(lock.m_descriptor, operation); }) != 0) {
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp) {
            // A file system without locks is one nobody else locks either.
            lock.m_busy = error == EWOULDBLOCK;
            ::close(std::exchange(lock.m_descriptor, -1));
            return lock;
        }
        std::this_thread::sleep_for(retryInterval);
    }
    return lock;
}

ContainerLock::ContainerLock(ContainerLock&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_busy(other.m_busy)
{
}

ContainerLock& ContainerLock::operator=(ContainerLock&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        // The source must be left at -1, or both objects would close the same descriptor.
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_busy = other.m_busy;
    }
    return *this;
}

ContainerLock::~ContainerLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace tavrin
