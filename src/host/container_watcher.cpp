#include "host/container_watcher.hpp"

#include "core/storage/pending_action_queue.hpp"
#include "core/storage/snapshot_loader.hpp"

#include <gio/gio.h>

#include <string>

namespace tavrin::host {

struct ContainerWatcher::Monitors {
    Locator locate;
    std::filesystem::path container;
    std::function<void()> onChange;
    std::chrono::milliseconds settleTime;
    GFileMonitor* containerMonitor = nullptr;
    // Made when the queue directory exists, and again when it is made anew.
    GFileMonitor* queueMonitor = nullptr;
    guint settleTimer = 0;
    guint searchTimer = 0;

    ~Monitors()
    {
        if (settleTimer != 0)
            g_source_remove(settleTimer);
        if (searchTimer != 0)
            g_source_remove(searchTimer);
        stopWatchingQueue();
        release(containerMonitor, this);
    }

    static void release(GFileMonitor* monitor, Monitors* self)
    {
        if (!monitor)
            return;
        g_signal_handlers_disconnect_by_data(monitor, self);
        g_file_monitor_cancel(monitor);
        g_object_unref(monitor);
    }

    static GFileMonitor* watch(const std::filesystem::path& directory, Monitors* self)
    {
        GFile* file = g_file_new_for_path(directory.c_str());
        GFileMonitor* monitor =
            g_file_monitor_directory(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr);
        g_object_unref(file);
        if (monitor)
            g_signal_connect(monitor, "changed", G_CALLBACK(&Monitors::changed), self);
        return monitor;
    }

    // Starts watching when the container exists; says whether it does.
    bool watchContainer()
    {
        auto found = locate();
        if (!found)
            return false;
        container = std::move(*found);
        containerMonitor = watch(container, this);
        watchQueue();
        return true;
    }

    static gboolean search(gpointer data)
    {
        auto* self = static_cast<Monitors*>(data);
        if (!self->watchContainer())
            return G_SOURCE_CONTINUE;
        self->searchTimer = 0;
        self->onChange();
        return G_SOURCE_REMOVE;
    }

    void watchQueue()
    {
        stopWatchingQueue();
        queueMonitor = watch(container / pendingActionsDirectoryName, this);
    }

    void stopWatchingQueue()
    {
        release(queueMonitor, this);
        queueMonitor = nullptr;
    }

    static bool names(GFile* file, std::string_view name)
    {
        if (!file)
            return false;
        gchar* base = g_file_get_basename(file);
        const bool same = base && name == base;
        g_free(base);
        return same;
    }

    static void changed(GFileMonitor* monitor, GFile* file, GFile* otherFile,
                        GFileMonitorEvent event, gpointer data)
    {
        auto* self = static_cast<Monitors*>(data);
        if (monitor == self->containerMonitor) {
            // The snapshot is replaced by a rename, which arrives as a move
            // onto its name; anything else in the container is not ours.
            const bool queue = names(file, pendingActionsDirectoryName) ||
                               names(otherFile, pendingActionsDirectoryName);
            const bool snapshot =
                names(file, snapshotFileName) || names(otherFile, snapshotFileName);
            if (!queue && !snapshot)
                return;
            if (queue && event != G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT &&
                event != G_FILE_MONITOR_EVENT_CHANGED)
                self->watchQueue();
        } else if (event == G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT) {
            // A new queue file already showed itself by its creation or move.
            return;
        }
        self->restartSettleTimer();
    }

    void restartSettleTimer()
    {
        if (settleTimer != 0)
            g_source_remove(settleTimer);
        settleTimer =
            g_timeout_add(static_cast<guint>(settleTime.count()), &Monitors::settled, this);
    }

    static gboolean settled(gpointer data)
    {
        auto* self = static_cast<Monitors*>(data);
        self->settleTimer = 0;
        self->onChange();
        return G_SOURCE_REMOVE;
    }
};

ContainerWatcher::ContainerWatcher(Locator locate, std::function<void()> onChange,
                                   std::chrono::milliseconds settleTime)
    : m_monitors(std::make_unique<Monitors>())
{
    m_monitors->locate = std::move(locate);
    m_monitors->onChange = std::move(onChange);
    m_monitors->settleTime = settleTime;
    if (!m_monitors->watchContainer())
        m_monitors->searchTimer = g_timeout_add_seconds(1, &Monitors::search, m_monitors.get());
}

ContainerWatcher::~ContainerWatcher() = default;

} // namespace tavrin::host
