#pragma once

#include "host/widget_surface.hpp"

#include <span>

namespace tavrin::host {

// A monitor's area in logical pixels.
struct MonitorArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where a widget of `width` × `height` goes when asked for `point`: there
// when it lies wholly on one monitor, else pulled fully onto the monitor
// nearest to it. Unchanged without monitors.
ScreenPoint placeOnMonitors(ScreenPoint point, int width, int height,
                            std::span<const MonitorArea> monitors);

} // namespace tavrin::host
