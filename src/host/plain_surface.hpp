#pragma once

#include "host/widget_surface.hpp"

namespace tavrin::host {

// Where neither X11 nor layer shell is offered (GNOME's Wayland session): an
// undecorated normal window that the compositor places and moves; it does
// not say where it is.
std::unique_ptr<WidgetSurface> makePlainSurface(GtkWindow* window);

} // namespace tavrin::host
