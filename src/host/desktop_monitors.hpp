#pragma once

#include "host/monitor_placement.hpp"

#include <gdk/gdk.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::host {

// The display's monitors with their names, in logical pixels of the
// desktop's space: RandR's monitors on X11 (GTK 3 sees only those with an
// output), the outputs named by xdg-output on Wayland, GTK's with their model
// as the name elsewhere.
std::vector<Monitor> desktopMonitors();

// GTK's monitor for the Wayland output of that name, for a layer surface to
// be shown on; null elsewhere or when there is none.
GdkMonitor* waylandMonitorNamed(std::string_view name);
// Hears that the monitors changed: GTK's list on Wayland; on X11 also the
// screen's reconfiguration, which RandR's monitors without an output (split
// monitors) change without GTK listing them. Several changes at once are
// told once, from the main loop.
class MonitorChanges {
public:
    explicit MonitorChanges(std::function<void()> changed);
    ~MonitorChanges();
    MonitorChanges(const MonitorChanges&) = delete;
    MonitorChanges& operator=(const MonitorChanges&) = delete;

private:
    static void heard(void* self);
    static GdkFilterReturn rootReconfigured(GdkXEvent* event, GdkEvent*, void* self);

    std::function<void()> m_changed;
    // The idle source that tells it; 0 when none is waiting.
    unsigned m_source = 0;
};

// GTK's monitor at `index` of its list, which `desktopMonitors` keeps on
// Wayland; null past its end.
GdkMonitor* gtkMonitorAt(int index);
// Its index in GTK's list; -1 when it is not there.
int gtkMonitorIndex(GdkMonitor* monitor);

// The Wayland output's name for GTK's monitor; empty elsewhere or untold.
std::string waylandNameOf(GdkMonitor* monitor);

} // namespace tavrin::host
