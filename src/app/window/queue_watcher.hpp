#pragma once

#include "app/window/settle_timer.hpp"
#include "core/foundation/file_manager.hpp"

#include <functional>
#include <gio/gio.h>

namespace tavrin::app {

// Calls back when the widget parks a press, so that the window applies it
// while it is shown even when no `tavrin serve` runs. It watches the queue,
// or the container until the queue appears; a press removed is no news.
// Not copyable, as its timer is not.
class QueueWatcher {
public:
    QueueWatcher(FileManager fileManager, std::function<void()> onPress);
    ~QueueWatcher();

    // Watches the queue if it exists now, else the container; again after
    // either was made or replaced.
    void rearm();

private:
    static void changed(GFileMonitor*, GFile* file, GFile* other, GFileMonitorEvent event,
                        gpointer data);
    void stop();

    FileManager m_fileManager;
    std::function<void()> m_onPress;
    GFileMonitor* m_monitor = nullptr;
    bool m_watchingQueue = false;
    SettleTimer m_settle;
};

} // namespace tavrin::app
