/*
 * Turns inotify events on a container into one delayed `onChange` call. A single descriptor, read
 * from the GLib main loop, carries the watches: either on the container and its queue directory,
 * or on the nearest existing parent while the container is absent. `readEvents` sorts events by
 * watch, lets `arm` choose the watches again when directories come or go, and restarts a timer for
 * changes worth reporting. The timer's expiry is what calls `onChange`.
 */
#include "host/container_watcher.hpp"

#include "core/foundation/retry_on_interrupt.hpp"
#include "core/storage/pending_action_queue.hpp"
#include "core/storage/snapshot_loader.hpp"

#include <glib-unix.h>
#include <glib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace tavrin::host {

namespace {

constexpr std::uint32_t gone = IN_DELETE_SELF | IN_MOVE_SELF;
// The snapshot is replaced by a rename or written in place; the queue
// directory is made, removed or renamed.
constexpr std::uint32_t containerEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_CLOSE_WRITE | gone | IN_ONLYDIR;
// A press appears by its creation or a move onto its name, and leaves when
// the main application applies it.
constexpr std::uint32_t queueEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | gone | IN_ONLYDIR;
// Only a directory made on the way to the container matters here.
constexpr std::uint32_t parentEvents = IN_CREATE | IN_MOVED_TO | gone | IN_ONLYDIR;

bool isDirectory(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

// GLib keeps this object's address as callback data, so it lives on the heap and removes its
// sources before it goes.
struct ContainerWatcher::Watches {
    std::optional<std::filesystem::path> container;
    std::function<void()> onChange;
    std::chrono::milliseconds settleTime{};
    int fd = -1;
    guint readable = 0;
    int containerWatch = -1;
    int queueWatch = -1;
    int parentWatch = -1;
    // The name the watched parent waits for: the next directory on the way.
    std::string awaited;
    guint settleTimer = 0;

    ~Watches()
    {
        if (settleTimer != 0)
            g_source_remove(settleTimer);
        if (readable != 0)
            g_source_remove(readable);
        if (fd >= 0)
            close(fd); // drops every watch with it
    }

    // Gives -1 on failure, the same value that marks a watch as absent.
    int add(const std::filesystem::path& path, std::uint32_t events) const
    {
        return inotify_add_watch(fd, path.c_str(), events);
    }

    void drop(int& watch) const
    {
        if (watch >= 0)
            (void)inotify_rm_watch(fd, watch);
        // Removing a watch still queues an IN_IGNORED for its old number; with the field reset,
        // that late event matches nothing.
        watch = -1;
    }

    // Watches what exists of the way to the queue; says whether the container
    // is there.
    bool arm()
    {
        drop(containerWatch);
        drop(queueWatch);
        drop(parentWatch);
        if (isDirectory(*container)) {
            // The container is watched before the queue is looked for, so a queue made in between
            // is either found here or reported as an event.
            containerWatch = add(*container, containerEvents);
            const auto queue = *container / pendingActionsDirectoryName;
            if (isDirectory(queue))
                queueWatch = add(queue, queueEvents);
            return true;
        }
        // The way down is watched one directory at a time; one made before
        // its watch is found by looking again.
        auto parent = container->parent_path();
        // For /srv/a/b/c with only /srv present, this climbs to /srv and `awaited` becomes "a".
        // The root has no relative path, which ends the climb.
        while (!isDirectory(parent) && parent.has_relative_path())
            parent = parent.parent_path();
        parentWatch = add(parent, parentEvents);
        const auto relative = container->lexically_relative(parent);
        awaited = relative.empty() ? std::string() : relative.begin()->string();
        // A directory made between the climb and the new watch raises no event, so the search
        // starts again from the container.
        if (!awaited.empty() && isDirectory(parent / awaited))
            return arm();
        return false;
    }

    static gboolean onReadable(gint, GIOCondition, gpointer data)
    {
        static_cast<Watches*>(data)->readEvents();
        return G_SOURCE_CONTINUE;
    }

    void readEvents()
    {
        // The kernel writes whole event records here, and they are read in place, hence the
        // alignment.
        alignas(inotify_event) char buffer[4096];
        bool changed = false;
        bool rearm = false;
        for (;;) {
            // The descriptor does not block: once the queue is drained, read fails and the loop
            // ends.
            const auto length = retryOnInterrupt([&] { return read(fd, buffer, sizeof buffer); });
            if (length <= 0)
                break;
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Records vary in size: `len` counts the name with its padding and is 0 for an
                // event about the watched directory itself.
                at += sizeof(inotify_event) + event->len;
                const std::string_view name = event->len > 0 ? event->name : "";
                // Tested first, because an overflow carries watch number -1, which would match an
                // absent watch. Events were lost, so everything is treated as changed.
                if (event->mask & IN_Q_OVERFLOW) {
                    changed = rearm = true;
                } else if (event->wd == parentWatch) {
                    // Something happening beside the awaited name is ignored, and even the awaited
                    // name alone is not yet a change to report.
                    rearm = rearm || (event->mask & (gone | IN_IGNORED)) || name == awaited;
                } else if (event->wd == containerWatch) {
                    if (event->mask & (gone | IN_IGNORED)) {
                        changed = rearm = true;
                    } else if (name == pendingActionsDirectoryName) {
                        changed = rearm = true;
                    } else if (name == snapshotFileName) {
                        changed = true;
                    }
                } else if (event->wd == queueWatch) {
                    changed = true;
                    if (event->mask & (gone | IN_IGNORED))
                        rearm = true;
                }
            }
        }
        // Done once, after all events are read: `arm` replaces the watch numbers that the events
        // are compared with.
        if (rearm) {
            // Read before `arm` drops the watch. A container that has just appeared is a change; a
            // directory made higher up just moves the watch further down.
            const bool hadContainer = containerWatch >= 0;
            if (arm() && !hadContainer)
                changed = true;
        }
        if (changed)
            restartSettleTimer();
    }

    void restartSettleTimer()
    {
        // Each change puts the call off again: with 150 ms, changes at 0, 100 and 200 ms give one
        // call at about 350 ms.
        if (settleTimer != 0)
            g_source_remove(settleTimer);
        settleTimer =
            g_timeout_add(static_cast<guint>(settleTime.count()), &Watches::settled, this);
    }

    static gboolean settled(gpointer data)
    {
        auto* self = static_cast<Watches*>(data);
        // The source ends with this call, so its number is forgotten first; a restart from within
        // `onChange` must not remove it.
        self->settleTimer = 0;
        self->onChange();
        return G_SOURCE_REMOVE;
    }
};

ContainerWatcher::ContainerWatcher(Locator locate, std::function<void()> onChange,
                                   std::chrono::milliseconds settleTime)
    : m_watches(std::make_unique<Watches>())
{
    m_watches->onChange = std::move(onChange);
    m_watches->settleTime = settleTime;
    // Asked once, here. Without a location nothing is watched, and `onChange` is not called.
    auto location = locate();
    if (!location)
        return;
    std::error_code error;
    auto absolute = std::filesystem::absolute(*location, error);
    auto container = error ? *location : absolute.lexically_normal();
    // A trailing slash leaves an empty file name, and the parent of "/a/b/" would be "/a/b"
    // itself; it is cut so that `arm` climbs properly.
    if (!container.has_filename() && container.has_relative_path())
        container = container.parent_path();
    m_watches->container = std::move(container);
    m_watches->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_watches->fd < 0) {
        std::fprintf(stderr, "tavrin-widget host: cannot watch the container: %s\n",
                     std::strerror(errno));
        return;
    }
    m_watches->readable =
        g_unix_fd_add(m_watches->fd, G_IO_IN, &Watches::onReadable, m_watches.get());
    (void)m_watches->arm();
}

// Defined here because deleting `Watches` needs its complete type.
ContainerWatcher::~ContainerWatcher() = default;

} // namespace tavrin::host
