/*
 * Keeps one GIO directory monitor on the press queue or, until that exists, on its container, and
 * turns bursts of file events into one callback. An event passes from changed to the settle timer,
 * whose action re-arms the watch before it calls the owner. m_watchingQueue tells both rearm and
 * changed which directory m_monitor stands for, so the two are set together. Events and timeouts
 * arrive only while a GLib main loop runs.
 */
#include "app/window/queue_watcher.hpp"

#include "core/storage/pending_action_queue.hpp"
#include "core/storage/queue_location.hpp"

#include <string_view>

namespace tavrin::app {

namespace {

// A press is written, then renamed into place: one callback once it settles.
constexpr guint pressSettleMilliseconds = 150;

// The caller owns the monitor; it is null when GIO cannot make one, as the error is dropped.
GFileMonitor* monitorDirectory(const std::filesystem::path& directory)
{
    GFile* file = g_file_new_for_path(directory.c_str());
    GFileMonitor* monitor =
        g_file_monitor_directory(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
    g_object_unref(file);
    return monitor;
}

// Deletions and moves out are left out, so emptying the queue does not wake the watcher.
bool bringsSomething(GFileMonitorEvent event)
{
    return event == G_FILE_MONITOR_EVENT_CREATED || event == G_FILE_MONITOR_EVENT_MOVED_IN ||
           event == G_FILE_MONITOR_EVENT_RENAMED || event == G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT;
}

} // namespace

// Presses already queued at construction bring no callback, since rearm does not poke the timer.
QueueWatcher::QueueWatcher(FileManager fileManager, std::function<void()> onPress)
    : m_fileManager(std::move(fileManager))
    , m_onPress(std::move(onPress))
    , m_settle(pressSettleMilliseconds, [this] {
        // Re-armed first, so a queue that has just appeared is watched before the owner reads it.
        rearm();
        m_onPress();
    })
{
    rearm();
}

QueueWatcher::~QueueWatcher()
{
    stop();
}

void QueueWatcher::stop()
{
    if (!m_monitor)
        return;
    // The handler holds a bare pointer to this object, so it goes before the reference does.
    g_signal_handlers_disconnect_by_data(m_monitor, this);
    g_object_unref(m_monitor);
    m_monitor = nullptr;
}

void QueueWatcher::rearm()
{
    // A queue or container that cannot be trusted is not watched; the sync
    // that reads it says why.
    auto queue = queueLocation(m_fileManager);
    if (queue && *queue) {
        // A null monitor from a failed attempt does not count, so the next rearm tries again.
        if (m_watchingQueue && m_monitor)
            return;
        stop();
        m_monitor = monitorDirectory(**queue);
        m_watchingQueue = true;
    } else {
        auto container = trustedContainer(m_fileManager);
        // Without a container the previous monitor, if there is one, stays in place.
        if (!container || !*container || !(*container)->exists)
            return;
        stop();
        m_monitor = monitorDirectory((*container)->path);
        m_watchingQueue = false;
    }
    if (m_monitor)
        g_signal_connect(m_monitor, "changed", G_CALLBACK(changed), this);
}

void QueueWatcher::changed(GFileMonitor*, GFile* file, GFile* other, GFileMonitorEvent event,
                           gpointer data)
{
    auto* self = static_cast<QueueWatcher*>(data);
    if (!bringsSomething(event))
        return;
    if (!self->m_watchingQueue) {
        // In the container only the queue's arrival counts, not the snapshot
        // that every sync writes there.
        GFile* arrived = event == G_FILE_MONITOR_EVENT_RENAMED && other ? other : file;
        // On a rename, file is the old name and other the new one.
        char* name = g_file_get_basename(arrived);
        const bool isQueue = name && std::string_view(name) == pendingActionsDirectoryName;
        g_free(name);
        if (!isQueue)
            return;
    }
    self->m_settle.poke();
}

} // namespace tavrin::app
