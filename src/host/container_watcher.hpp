#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin::host {

// Beyond the platform's host: notices, through GIO file monitors, when the
// snapshot file or the queue directory of the container changes, and calls
// `onChange` once the changes have settled for `settleTime`, so a main
// application that forgets to ask for a reload still shows fresh data. A
// container that does not exist yet is looked for every second, and its
// appearance counts as a change.
class ContainerWatcher {
public:
    using Locator = std::function<std::optional<std::filesystem::path>()>;

    static constexpr std::chrono::milliseconds defaultSettleTime{150};

    ContainerWatcher(Locator locate, std::function<void()> onChange,
                     std::chrono::milliseconds settleTime = defaultSettleTime);
    ~ContainerWatcher();
    ContainerWatcher(const ContainerWatcher&) = delete;
    ContainerWatcher& operator=(const ContainerWatcher&) = delete;

private:
    struct Monitors;
    std::unique_ptr<Monitors> m_monitors;
};

} // namespace tavrin::host
