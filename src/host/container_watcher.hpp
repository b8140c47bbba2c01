#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin::host {

// Beyond the platform's host: notices, through inotify, when the snapshot
// file or the queue directory of the container changes, and calls `onChange`
// once the changes have settled for `settleTime`, so a main application that
// forgets to ask for a reload still shows fresh data. A container that does
// not exist yet, or is removed and made again, is waited for by watching its
// nearest existing parent; its appearance counts as a change. Nothing here
// wakes the process while nothing changes.
class ContainerWatcher {
public:
    // Where the container is or would be; none when no place is known.
    using Locator = std::function<std::optional<std::filesystem::path>()>;

    static constexpr std::chrono::milliseconds defaultSettleTime{150};

    ContainerWatcher(Locator locate, std::function<void()> onChange,
                     std::chrono::milliseconds settleTime = defaultSettleTime);
    ~ContainerWatcher();
    ContainerWatcher(const ContainerWatcher&) = delete;
    ContainerWatcher& operator=(const ContainerWatcher&) = delete;

private:
    struct Watches;
    std::unique_ptr<Watches> m_watches;
};

} // namespace tavrin::host
