#pragma once

#include "core/foundation/color.hpp"
#include "toolkit/layout/layout.hpp"

typedef struct _cairo cairo_t;

namespace tavrin::ui {

// Draws a laid-out widget for an appearance, reading only the placed frames:
// the container background over the whole widget, then every view back to
// front. The context's user space is in points; its transformation maps them
// to device pixels, and edges are snapped to those pixels.
void paint(const LayoutResult& layout, Appearance appearance, cairo_t* context);

} // namespace tavrin::ui
