/*
 * Rasterises the rounded shape into a one-bit mask and lets GDK turn the mask's set pixels into a
 * region.
 */
#include "host/rounded_outline.hpp"

#include "toolkit/paint/shape_path.hpp"
#include "toolkit/views/shape.hpp"

#include <gdk/gdk.h>

namespace tavrin::host {

cairo_region_t* roundedOutlineRegion(int width, int height, double radius)
{
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
    cairo_t* context = cairo_create(mask);
    // The same outline the drawing is clipped to, whole pixels only.
    cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
    const ui::RoundedRectangle outline(radius, ui::RoundedCornerStyle::continuous);
    ui::setShapePath(context, outline, {0, 0, double(width), double(height)}, 0);
    // A new context paints in opaque black, so the fill sets bits in a mask that starts all clear;
    // pixels outside the shape stay out of the region.
    cairo_fill(context);
    cairo_destroy(context);
    cairo_region_t* region = gdk_cairo_region_create_from_surface(mask);
    cairo_surface_destroy(mask);
    return region;
}

} // namespace tavrin::host
