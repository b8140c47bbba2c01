#pragma once

#include "core/foundation/file_manager.hpp"

#include <chrono>

namespace tavrin {

// The lock that makes a sync look like one step to a widget that reads: a main
// application holds it exclusively while it replaces the snapshot and removes
// the presses the new snapshot includes; the widget holds it shared for one
// read of the snapshot and the queue. It is an advisory lock on the container
// directory's own descriptor: it creates nothing and writes nothing, an
// application that ignores it reads and writes as without it, and it goes
// with the process that held it.
class ContainerLock {
public:
    enum class Mode { shared, exclusive };

    // Tries for at most `patience`. Busy when another holder kept the lock
    // that long; held, or nothing to hold when there is no container yet.
    static ContainerLock take(const FileManager& fileManager, Mode mode,
                              std::chrono::milliseconds patience);

    ContainerLock(ContainerLock&& other) noexcept;
    ContainerLock& operator=(ContainerLock&& other) noexcept;
    ContainerLock(const ContainerLock&) = delete;
    ContainerLock& operator=(const ContainerLock&) = delete;
    ~ContainerLock();

    bool busy() const { return m_busy; }

private:
    ContainerLock() = default;

    int m_descriptor = -1;
    bool m_busy = false;
};

} // namespace tavrin
