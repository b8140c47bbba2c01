#pragma once

#include "host/widget_surface.hpp"

namespace tavrin::host {

// X11: an undecorated window of the desktop type, below the others, on every
// workspace and in no taskbar or pager. Without a compositing manager its
// bounding and input shape is the rounded outline, so the corners show and
// pass clicks to what lies below.
std::unique_ptr<WidgetSurface> makeX11DesktopSurface(GtkWindow* window,
                                                     WidgetSurface::MoveHandler moved);

} // namespace tavrin::host
