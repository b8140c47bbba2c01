#pragma once

#include "toolkit/views/geometry.hpp"

#include <cairo.h>

namespace tavrin::host {

// The keyboard focus around a control's `frame` (points), drawn over the
// widget at `zoom` logical pixels per point.
void drawFocusRing(cairo_t* context, const ui::Rect& frame, double zoom);

} // namespace tavrin::host
