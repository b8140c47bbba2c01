#include "host/focus_ring.hpp"

#include "toolkit/paint/shape_path.hpp"
#include "toolkit/views/shape.hpp"

namespace tavrin::host {

namespace {

// The desktop's usual focus blue, a little see-through, as a ring of two
// points just inside the control's frame.
constexpr double ringRed = 0x35 / 255.0;
constexpr double ringGreen = 0x84 / 255.0;
constexpr double ringBlue = 0xe4 / 255.0;
constexpr double ringOpacity = 0.9;
constexpr double ringWidth = 2;
constexpr double ringCornerRadius = 6;

} // namespace

void drawFocusRing(cairo_t* context, const ui::Rect& frame, double zoom)
{
    cairo_save(context);
    cairo_scale(context, zoom, zoom);
    const ui::RoundedRectangle outline(ringCornerRadius, ui::RoundedCornerStyle::circular);
    ui::setShapePath(context, outline, frame, ringWidth / 2);
    cairo_set_source_rgba(context, ringRed, ringGreen, ringBlue, ringOpacity);
    cairo_set_line_width(context, ringWidth);
    cairo_stroke(context);
    cairo_restore(context);
}

} // namespace tavrin::host
