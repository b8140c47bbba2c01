/*
 * Allocates a transparent pixel buffer, lets Cairo paint the layout straight into it and returns
 * it. An unusable scale counts as 1, and a layout without area gives an empty image.
 */
#include "toolkit/paint/rasterize.hpp"

#include "toolkit/paint/painter.hpp"

#include <cairo.h>

#include <cmath>

namespace tavrin::ui {

RasterImage rasterize(const LayoutResult& layout, Appearance appearance, double scale)
{
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1;
    RasterImage image;
    // The small subtraction keeps a product just above 20 through floating-point error from
    // becoming 21.
    image.width = int(std::ceil(layout.size.width * scale - 1e-9));
    image.height = int(std::ceil(layout.size.height * scale - 1e-9));
    image.stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.width);
    if (image.width <= 0 || image.height <= 0 || image.stride <= 0)
        return {};
    image.pixels.assign(std::size_t(image.stride) * std::size_t(image.height), 0);

    // The surface borrows the vector's memory, which must not be reallocated before the surface is
    // finished.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        image.pixels.data(), CAIRO_FORMAT_ARGB32, image.width, image.height, image.stride);
    cairo_t* context = cairo_create(surface);
    cairo_scale(context, scale, scale);
    paint(layout, appearance, context);
    cairo_destroy(context);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return image;
}

} // namespace tavrin::ui
