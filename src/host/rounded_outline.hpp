#pragma once

#include <cairo.h>

namespace tavrin::host {

// The pixels inside the widget's rounded outline, `width` × `height` with
// corners of `radius`, as a region the caller destroys.
cairo_region_t* roundedOutlineRegion(int width, int height, double radius);

} // namespace tavrin::host
