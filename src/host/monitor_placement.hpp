#pragma once

#include "host/widget_surface.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::host {

// A monitor's area in logical pixels.
struct MonitorArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One monitor as the desktop names it: RandR's monitor name on X11, the
// output's name on Wayland.
struct Monitor {
    std::string name;
    MonitorArea area;
    // RandR's primary; Wayland has none.
    bool primary = false;
};

// The monitor a widget asked for `name` goes on: that one, else the primary
// (the first when none is marked); `found` says which. Null without monitors.
struct MonitorChoice {
    const Monitor* monitor = nullptr;
    bool found = false;
};
MonitorChoice chooseMonitor(std::span<const Monitor> monitors, std::string_view name);

// The monitor a widget of `width` × `height` at `point` belongs on: the one
// holding most of it, else the nearest. Null without monitors.
const Monitor* restingMonitor(ScreenPoint point, int width, int height,
                              std::span<const Monitor> monitors);

// A spot for a new widget of `width` × `height` on `area` clear of every
// one of `taken` and of the area's edges: the topmost, then leftmost. The
// area's corner (inside its margin) when none is clear.
ScreenPoint freeSpot(const MonitorArea& area, int width, int height,
                     std::span<const MonitorArea> taken);

// Where a widget of `width` × `height` goes when asked for `point`: there
// when it lies wholly on one monitor, else pulled fully onto the monitor
// nearest to it. Unchanged without monitors.
ScreenPoint placeOnMonitors(ScreenPoint point, int width, int height,
                            std::span<const MonitorArea> monitors);

} // namespace tavrin::host
