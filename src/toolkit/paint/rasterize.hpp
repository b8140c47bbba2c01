#pragma once

#include "core/foundation/color.hpp"
#include "toolkit/layout/layout.hpp"
#include "toolkit/paint/raster_image.hpp"

namespace tavrin::ui {

// Paints into pixels, `scale` of them per point, each side rounded up.
RasterImage rasterize(const LayoutResult& layout, Appearance appearance, double scale);

} // namespace tavrin::ui
