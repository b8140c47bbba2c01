#pragma once

#include "host/widget_surface.hpp"

#include <string>

namespace tavrin::host {

// GNOME's Wayland session with the companion extension, which started this
// host: a normal window that the shell keeps below the others and on every
// workspace. The shell moves it where it is asked and says where a drag left
// it; the compositor itself moves it while dragged.
std::unique_ptr<WidgetSurface> makeShellSurface(GtkWindow* window, WidgetSurface::MoveHandler moved,
                                                std::string token);

} // namespace tavrin::host
