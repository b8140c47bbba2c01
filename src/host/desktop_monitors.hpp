#pragma once

#include "host/monitor_placement.hpp"

#include <string>
#include <string_view>
#include <vector>

typedef struct _GdkMonitor GdkMonitor;

namespace tavrin::host {

// The display's monitors with their names, in logical pixels of the
// desktop's space: RandR's monitors on X11 (GTK 3 sees only those with an
// output), the outputs named by xdg-output on Wayland, GTK's with their model
// as the name elsewhere.
std::vector<Monitor> desktopMonitors();

// GTK's monitor for the Wayland output of that name, for a layer surface to
// be shown on; null elsewhere or when there is none.
GdkMonitor* waylandMonitorNamed(std::string_view name);
// GTK's monitor at `index` of its list, which `desktopMonitors` keeps on
// Wayland; null past its end.
GdkMonitor* gtkMonitorAt(int index);
// Its index in GTK's list; -1 when it is not there.
int gtkMonitorIndex(GdkMonitor* monitor);

// The Wayland output's name for GTK's monitor; empty elsewhere or untold.
std::string waylandNameOf(GdkMonitor* monitor);

} // namespace tavrin::host
