#pragma once

#include "host/widget_surface.hpp"

namespace tavrin::host {

// Wayland with the layer-shell protocol: a layer surface on the bottom layer,
// anchored to the output's top-left corner with its place as the margins,
// taking no exclusive zone and the keyboard only when clicked. A drag moves
// it by changing the margins.
std::unique_ptr<WidgetSurface> makeLayerSurface(GtkWindow* window,
                                                WidgetSurface::MoveHandler moved);

} // namespace tavrin::host
