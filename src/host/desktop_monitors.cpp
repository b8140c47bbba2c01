/*
 * Lists the display's monitors by name and rectangle and tells an owner when that list may have
 * changed. Which listing is used depends on the kind of GDK display found at run time: RandR's on
 * X11, GTK's with names asked of the compositor on Wayland, GTK's alone otherwise. Wayland names
 * come from a short-lived object built for each lookup, which blocks on round trips to the
 * compositor. Change signals from GDK and from X11's root window end in one function that keeps at
 * most one idle source waiting, so the owner's callback runs later, from the main loop.
 */
#include "host/desktop_monitors.hpp"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include "xdg-output-unstable-v1-client-protocol.h"
#include <gdk/gdkwayland.h>
#include <wayland-client.h>
#endif

#include <cstring>
#include <memory>

namespace tavrin::host {

namespace {

MonitorArea areaOf(GdkMonitor* monitor)
{
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    return {geometry.x, geometry.y, geometry.width, geometry.height};
}

std::vector<Monitor> gtkMonitors(GdkDisplay* display)
{
    std::vector<Monitor> monitors;
    for (int index = 0; index < gdk_display_get_n_monitors(display); ++index) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, index);
        // GDK gives null for a model it does not know, which becomes an empty name. A model is not
        // unique either: two screens of the same make can share it.
        const char* model = gdk_monitor_get_model(monitor);
        monitors.push_back(
            {model ? model : "", areaOf(monitor), bool(gdk_monitor_is_primary(monitor))});
    }
    return monitors;
}

#ifdef GDK_WINDOWING_X11
// RandR counts in device pixels; GDK's logical ones are those over its scale.
std::vector<Monitor> randrMonitors(GdkDisplay* display)
{
    Display* x11 = gdk_x11_display_get_xdisplay(display);
    // One scale divides every RandR monitor, and it is held to at least 1 so the divisions below
    // are defined. At scale 2 a monitor at 3840,0 of 2560x1440 becomes 1920,0 of 1280x720; an odd
    // size loses its remainder.
    const int scale =
        std::max(1, gdk_monitor_get_scale_factor(gdk_display_get_monitor(display, 0)));
    int count = 0;
    // True asks for active monitors only. The array is ours to release with XRRFreeMonitors, and
    // it carries each name as an atom rather than as text.
    XRRMonitorInfo* found = XRRGetMonitors(x11, DefaultRootWindow(x11), True, &count);
    if (!found)
        return gtkMonitors(display);
    std::vector<Monitor> monitors;
    for (int index = 0; index < count; ++index) {
        const XRRMonitorInfo& info = found[index];
        // Turning the atom into text takes a request to the server. The text is Xlib's allocation,
        // so it is released only after the entry has been stored.
        char* name = info.name != None ? XGetAtomName(x11, info.name) : nullptr;
        monitors.push_back(
            {name ? name : "",
             {info.x / scale, info.y / scale, info.width / scale, info.height / scale},
             info.primary != 0});
        if (name)
            XFree(name);
    }
    XRRFreeMonitors(found);
    // An empty answer is treated like a failed one: GTK's list stands in, with models for names.
    return monitors.empty() ? gtkMonitors(display) : monitors;
}
#endif

#ifdef GDK_WINDOWING_WAYLAND
// GTK's own wl_output objects asked for their names through an xdg-output
// manager bound on a queue of our own, so GTK's events are left to GTK.
class OutputNames {
public:
    explicit OutputNames(GdkDisplay* display)
        : m_display(gdk_wayland_display_get_wl_display(display))
        , m_queue(wl_display_create_queue(m_display))
    {
        // The queue is set on a wrapper, since setting it on the display itself would move what
        // GTK creates there too. The registry inherits the wrapper's queue, and so do the objects
        // made from it later, so the wrapper can go as soon as the registry exists.
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(m_display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), m_queue);
        m_registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        // The listener has to be in place before the round trip, which delivers the globals the
        // compositor already has. After it, `m_manager` is set if a fitting manager was among
        // them.
        wl_registry_add_listener(m_registry, &registryListener, this);
        wl_display_roundtrip_queue(m_display, m_queue);
    }

    ~OutputNames()
    {
        // Proxies go before the queue they are attached to. The display connection is GTK's and is
        // left open.
        if (m_manager)
            zxdg_output_manager_v1_destroy(m_manager);
        wl_registry_destroy(m_registry);
        wl_event_queue_destroy(m_queue);
    }

    OutputNames(const OutputNames&) = delete;
    OutputNames& operator=(const OutputNames&) = delete;

    // Empty when the compositor does not tell it.
    std::string nameOf(GdkMonitor* monitor)
    {
        wl_output* output = gdk_wayland_monitor_get_wl_output(monitor);
        if (!m_manager || !output)
            return {};
        std::string name;
        // The new object inherits our queue through the manager, so the round trip below
        // dispatches its events here and nowhere else. The listener writes straight into the local
        // `name`, so the object is destroyed before that string goes out of scope.
        zxdg_output_v1* described = zxdg_output_manager_v1_get_xdg_output(m_manager, output);
        zxdg_output_v1_add_listener(described, &outputListener, &name);
        wl_display_roundtrip_queue(m_display, m_queue);
        zxdg_output_v1_destroy(described);
        return name;
    }

private:
    // The name came with version 2.
    static constexpr std::uint32_t namedVersion = 2;

    static void global(void* data, wl_registry* registry, std::uint32_t id, const char* interface,
                       std::uint32_t version)
    {
        auto* self = static_cast<OutputNames*>(data);
        // Binds exactly version 2 even when more is offered: a compositor with version 3 is spoken
        // to as 2, and one with version 1 is passed over, leaving every name empty. A second
        // manager is ignored, so the destructor has one to release.
        if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 &&
            version >= namedVersion && !self->m_manager)
            self->m_manager = static_cast<zxdg_output_manager_v1*>(
                wl_registry_bind(registry, id, &zxdg_output_manager_v1_interface, namedVersion));
    }
    static void globalRemoved(void*, wl_registry*, std::uint32_t) {}
    static void position(void*, zxdg_output_v1*, std::int32_t, std::int32_t) {}
    static void size(void*, zxdg_output_v1*, std::int32_t, std::int32_t) {}
    static void done(void*, zxdg_output_v1*) {}
    static void named(void* data, zxdg_output_v1*, const char* name)
    {
        *static_cast<std::string*>(data) = name;
    }
    static void described(void*, zxdg_output_v1*, const char*) {}

    // libwayland calls these by position and aborts on a null entry, so events of no interest
    // still need their empty functions, in the protocol's order.
    static constexpr wl_registry_listener registryListener{&global, &globalRemoved};
    static constexpr zxdg_output_v1_listener outputListener{&position, &size, &done, &named,
                                                            &described};

    wl_display* m_display;
    wl_event_queue* m_queue;
    wl_registry* m_registry = nullptr;
    zxdg_output_manager_v1* m_manager = nullptr;
};

std::vector<Monitor> waylandMonitors(GdkDisplay* display)
{
    // One connection to the manager serves the whole loop, with a further round trip for each
    // output.
    OutputNames names(display);
    std::vector<Monitor> monitors;
    for (int index = 0; index < gdk_display_get_n_monitors(display); ++index) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, index);
        // Wayland names no primary output, hence false. An output without a size keeps its entry
        // and only loses its name, so positions here stay equal to those in GTK's list, on which
        // `gtkMonitorAt` relies.
        monitors.push_back({names.nameOf(monitor), areaOf(monitor), false});
        // An output told of before its size is no place to go yet.
        if (monitors.back().area.width <= 0 || monitors.back().area.height <= 0)
            monitors.back().name.clear();
    }
    return monitors;
}
#endif

} // namespace

std::vector<Monitor> desktopMonitors()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return {};
#ifdef GDK_WINDOWING_X11
    // GTK can be built with both backends, so the macros only say what may be asked; the display
    // itself decides.
    if (GDK_IS_X11_DISPLAY(display))
        return randrMonitors(display);
#endif
#ifdef GDK_WINDOWING_WAYLAND
    if (GDK_IS_WAYLAND_DISPLAY(display))
        return waylandMonitors(display);
#endif
    return gtkMonitors(display);
}

GdkMonitor* waylandMonitorNamed(std::string_view name)
{
#ifdef GDK_WINDOWING_WAYLAND
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_WAYLAND_DISPLAY(display))
        return nullptr;
    OutputNames names(display);
    for (int index = 0; index < gdk_display_get_n_monitors(display); ++index) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, index);
        // Stops at the first match, so the outputs after it cost no round trip.
        if (names.nameOf(monitor) == name)
            return monitor;
    }
#endif
    (void)name;
    return nullptr;
}

#ifdef GDK_WINDOWING_X11
GdkFilterReturn MonitorChanges::rootReconfigured(GdkXEvent* event, GdkEvent*, void* self)
{
    // The root's own, not its children's that other code may listen for.
    const auto* x11 = static_cast<XEvent*>(event);
    // `DesktopWindowStacking` selects substructure events on this same root, so its children's
    // ConfigureNotify events can arrive here as well. For those, `event` is the root and `window`
    // the child; the two are equal only for the root's own.
    if (x11->type == ConfigureNotify && x11->xconfigure.window == x11->xconfigure.event)
        heard(self);
    return GDK_FILTER_CONTINUE;
}
#endif

MonitorChanges::MonitorChanges(std::function<void()> changed)
    : m_changed(std::move(changed))
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return;
    // A new output comes before its place and size: those come as changes of
    // its geometry.
    const auto geometry = +[](GdkMonitor*, GParamSpec*, gpointer self) { heard(self); };
    // The loop below reaches only the monitors present now, so one plugged in later gets its
    // geometry handler here.
    const auto added = +[](GdkDisplay*, GdkMonitor* monitor, gpointer self) {
        g_signal_connect(monitor, "notify::geometry",
                         G_CALLBACK(+[](GdkMonitor*, GParamSpec*, gpointer data) { heard(data); }),
                         self);
        heard(self);
    };
    for (int index = 0; index < gdk_display_get_n_monitors(display); ++index)
        g_signal_connect(gdk_display_get_monitor(display, index), "notify::geometry",
                         G_CALLBACK(geometry), this);
    g_signal_connect(display, "monitor-added", G_CALLBACK(added), this);
    g_signal_connect(display, "monitor-removed",
                     G_CALLBACK(+[](GdkDisplay*, GdkMonitor*, gpointer self) { heard(self); }),
                     this);
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(display)) {
        // RandR tells a change of its monitors as the root window's
        // reconfiguration.
        GdkWindow* root = gdk_get_default_root_window();
        // Adds to the root's present mask, because replacing it would silence the events others in
        // this process selected.
        gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_STRUCTURE_MASK));
        gdk_window_add_filter(root, &rootReconfigured, this);
    }
#endif
}

MonitorChanges::~MonitorChanges()
{
    // Each handler and the root filter hold this object's bare address, so they are taken off by
    // that address before it becomes invalid.
    if (GdkDisplay* display = gdk_display_get_default()) {
        g_signal_handlers_disconnect_by_data(display, this);
        for (int index = 0; index < gdk_display_get_n_monitors(display); ++index)
            g_signal_handlers_disconnect_by_data(gdk_display_get_monitor(display, index), this);
#ifdef GDK_WINDOWING_X11
        if (GDK_IS_X11_DISPLAY(display))
            gdk_window_remove_filter(gdk_get_default_root_window(), &rootReconfigured, this);
#endif
    }
    // An idle call still waiting would otherwise run on the destroyed object.
    if (m_source != 0)
        g_source_remove(m_source);
}

void MonitorChanges::heard(void* data)
{
    auto* self = static_cast<MonitorChanges*>(data);
    // Three signals before the main loop is idle give one call: the first adds the source, the
    // other two return here.
    if (self->m_source != 0)
        return;
    self->m_source = g_idle_add(
        [](gpointer changes) -> gboolean {
            auto* owner = static_cast<MonitorChanges*>(changes);
            // Cleared before the callback, so a change heard while it runs queues another call,
            // and the destructor does not try to remove a source that is already ending.
            owner->m_source = 0;
            owner->m_changed();
            return G_SOURCE_REMOVE;
        },
        self);
}

GdkMonitor* gtkMonitorAt(int index)
{
    // The index is good only until the list changes, so it is checked against the current count at
    // each call.
    GdkDisplay* display = gdk_display_get_default();
    if (!display || index < 0 || index >= gdk_display_get_n_monitors(display))
        return nullptr;
    return gdk_display_get_monitor(display, index);
}

int gtkMonitorIndex(GdkMonitor* monitor)
{
    // Compares by identity and never reads through `monitor`, so a null or unlisted one simply
    // gives -1.
    GdkDisplay* display = gdk_display_get_default();
    for (int index = 0; display && index < gdk_display_get_n_monitors(display); ++index)
        if (gdk_display_get_monitor(display, index) == monitor)
            return index;
    return -1;
}

std::string waylandNameOf(GdkMonitor* monitor)
{
#ifdef GDK_WINDOWING_WAYLAND
    // Builds a whole `OutputNames` for one answer, so asking for many monitors this way repeats
    // the registry round trip each time.
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_WAYLAND_DISPLAY(display))
        return OutputNames(display).nameOf(monitor);
#endif
    (void)monitor;
    return {};
}

} // namespace tavrin::host
