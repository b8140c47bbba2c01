#include "app/service/change_watcher.hpp"

#include "core/foundation/retry_on_interrupt.hpp"
#include "core/storage/pending_action_queue.hpp"

#include <array>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>

namespace tavrin::app {

namespace {

// The queue or the container coming or going.
constexpr std::uint32_t containerEvents =
    IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A press is written under a temporary name and renamed to "<id>.json".
constexpr std::uint32_t queueEvents =
    IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// The zone file is a link that is replaced, by a rename or by a new link;
// other writes in its folder (/etc) must not wake the service.
constexpr std::uint32_t zoneEvents = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;
constexpr std::size_t eventBufferSize = 16 * 1024;

} // namespace

Result<ChangeWatcher> ChangeWatcher::create(std::filesystem::path container,
                                            std::filesystem::path zoneFile)
{
    const int descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0)
        return tl::unexpected(platformError(errno));
    ChangeWatcher watcher{descriptor, std::move(container), std::move(zoneFile)};
    // Without it a change of zone waits for the next press or day.
    watcher.m_zoneWatch =
        ::inotify_add_watch(descriptor, watcher.m_zoneFile.parent_path().c_str(), zoneEvents);
    watcher.watch();
    return watcher;
}

ChangeWatcher::ChangeWatcher(ChangeWatcher&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_container(std::move(other.m_container))
    , m_zoneFile(std::move(other.m_zoneFile))
    , m_containerWatch(other.m_containerWatch)
    , m_queueWatch(other.m_queueWatch)
    , m_zoneWatch(other.m_zoneWatch)
{
}

ChangeWatcher::~ChangeWatcher()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void ChangeWatcher::watch()
{
    // Adding a watch again for the same directory answers the same one.
    m_containerWatch = ::inotify_add_watch(m_descriptor, m_container.c_str(), containerEvents);
    const auto queue = m_container / pendingActionsDirectoryName;
    m_queueWatch = ::inotify_add_watch(m_descriptor, queue.c_str(), queueEvents);
}

Changes ChangeWatcher::readEvents()
{
    alignas(inotify_event) std::array<char, eventBufferSize> buffer;
    Changes changes;
    bool rewatch = false;
    for (;;) {
        const auto length =
            retryOnInterrupt([&] { return ::read(m_descriptor, buffer.data(), buffer.size()); });
        if (length <= 0)
            break;
        for (std::size_t offset = 0; offset < static_cast<std::size_t>(length);) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            const std::string_view name =
                event.len ? std::string_view(buffer.data() + offset + sizeof event) : "";
            offset += sizeof event + event.len;
            if (event.wd == m_zoneWatch) {
                changes.zone = changes.zone || name == m_zoneFile.filename().native();
            } else if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW)) {
                rewatch = true;
                changes.presses = true;
            } else if (event.wd == m_containerWatch) {
                if (name == pendingActionsDirectoryName) {
                    rewatch = true;
                    changes.presses = true;
                }
            } else if (event.wd == m_queueWatch && isQueueFileName(name)) {
                changes.presses = true;
            }
        }
    }
    if (rewatch)
        watch();
    return changes;
}

} // namespace tavrin::app
