#pragma once

#include "core/foundation/result.hpp"

#include <filesystem>

namespace tavrin::app {

// What woke the service.
struct Changes {
    bool presses = false; // a press may have been parked, or the queue came or went
    bool zone = false;    // the system's time zone file was replaced or changed
};

// Watches, with inotify, the container for its queue directory, the queue for
// presses, and the time zone file: no polling, and no wake-up for the
// application's own snapshot writes or removals.
class ChangeWatcher {
public:
    static Result<ChangeWatcher> create(std::filesystem::path container,
                                        std::filesystem::path zoneFile);

    ChangeWatcher(ChangeWatcher&& other) noexcept;
    ChangeWatcher& operator=(ChangeWatcher&&) = delete;
    ChangeWatcher(const ChangeWatcher&) = delete;
    ~ChangeWatcher();

    // To wait on for reading.
    int descriptor() const { return m_descriptor; }

    // (Re)places the watches on whatever of the container and the queue
    // exists now; the container is created by the first publish.
    void watch();

    // Reads what is pending without blocking; a container or queue that came
    // or went is watched again.
    Changes readEvents();

private:
    ChangeWatcher(int descriptor, std::filesystem::path container, std::filesystem::path zoneFile)
        : m_descriptor(descriptor)
        , m_container(std::move(container))
        , m_zoneFile(std::move(zoneFile))
    {
    }

    int m_descriptor;
    std::filesystem::path m_container;
    std::filesystem::path m_zoneFile;
    int m_containerWatch = -1;
    int m_queueWatch = -1;
    int m_zoneWatch = -1;
};

} // namespace tavrin::app
