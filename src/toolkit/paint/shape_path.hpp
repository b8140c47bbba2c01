#pragma once

#include "toolkit/views/geometry.hpp"
#include "toolkit/views/shape.hpp"

#include <cairo.h>

namespace tavrin::ui {

// Sets the current path, which must be empty, to the shape's outline in
// `frame` shrunk by `inset` on every side: a circle is the largest one centred
// in the frame; a rounded rectangle's corners shrink with it. The outline
// starts at the rightmost point and runs clockwise, and only its trimmed part
// is kept.
void setShapePath(cairo_t* context, const Shape& shape, const Rect& frame, double inset);

} // namespace tavrin::ui
