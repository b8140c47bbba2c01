#pragma once

#include "core/foundation/result.hpp"

#include <filesystem>

namespace tavrin::app {

// Watches the container for its queue directory and the queue for presses,
// with inotify: no polling, and no wake-up for the application's own
// snapshot writes or removals.
class QueueWatcher {
public:
    static Result<QueueWatcher> create(std::filesystem::path container);

    QueueWatcher(QueueWatcher&& other) noexcept;
    QueueWatcher& operator=(QueueWatcher&&) = delete;
    QueueWatcher(const QueueWatcher&) = delete;
    ~QueueWatcher();

    // To wait on for reading.
    int descriptor() const { return m_descriptor; }

    // (Re)places the watches on whatever of the container and the queue
    // exists now; the container is created by the first publish.
    void watch();

    // Reads what is pending without blocking: whether a press may have been
    // parked, or the container or queue appeared or went (watched again).
    bool readEvents();

private:
    QueueWatcher(int descriptor, std::filesystem::path container)
        : m_descriptor(descriptor)
        , m_container(std::move(container))
    {
    }

    int m_descriptor;
    std::filesystem::path m_container;
    int m_containerWatch = -1;
    int m_queueWatch = -1;
};

} // namespace tavrin::app
