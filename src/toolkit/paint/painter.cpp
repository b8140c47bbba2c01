/*
 * Draws a tree of placed nodes through Cairo and Pango. The free paint function makes one Painter
 * for the context, which works out the device scale and whether the texts set during layout can be
 * reused, then walks the tree recursively. Each node's content picks a draw overload by its type;
 * the overloads set the colour first and stop there if it is transparent. Positions are rounded to
 * device pixels with the scale taken at construction, so the context must have its final scale
 * before that.
 */
#include "toolkit/paint/painter.hpp"

#include "toolkit/paint/shape_path.hpp"
#include "toolkit/text/pango_text.hpp"
#include "toolkit/text/shaped_text.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace tavrin::ui {
namespace {

cairo_line_cap_t cairoCap(LineCap cap)
{
    switch (cap) {
    case LineCap::butt:
        return CAIRO_LINE_CAP_BUTT;
    case LineCap::round:
        return CAIRO_LINE_CAP_ROUND;
    case LineCap::square:
        return CAIRO_LINE_CAP_SQUARE;
    }
    return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t cairoJoin(LineJoin join)
{
    switch (join) {
    case LineJoin::miter:
        return CAIRO_LINE_JOIN_MITER;
    case LineJoin::round:
        return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::bevel:
        return CAIRO_LINE_JOIN_BEVEL;
    }
    return CAIRO_LINE_JOIN_MITER;
}

class Painter {
public:
    Painter(cairo_t* context, Appearance appearance)
        : m_context(context)
        , m_appearance(appearance)
        , m_pango(makeDrawingContext(context))
        , m_setter(m_pango.get())
    {
        // The length of a one-point step in device pixels: 2 on a context scaled by 2, and still 2
        // if that context is also turned.
        double unitX = 1;
        double unitY = 0;
        cairo_user_to_device_distance(context, &unitX, &unitY);
        m_scale = std::hypot(unitX, unitY);
        // Written as a negation so that NaN is replaced too; snapped() divides by this value.
        if (!(m_scale > 0))
            m_scale = 1;
        // Layout sets texts as they are set for pixels at one scale, unturned.
        cairo_matrix_t matrix;
        cairo_get_matrix(context, &matrix);
        m_drawsLayoutSettings =
            cairo_surface_get_type(cairo_get_target(context)) == CAIRO_SURFACE_TYPE_IMAGE &&
            matrix.xx > 0 && matrix.xy == 0 && matrix.yx == 0 && matrix.xx == matrix.yy;
    }

    void fill(const Rect& rect, Color color)
    {
        if (!setSource(color))
            return;
        const Rect snapped = snap(rect);
        cairo_rectangle(m_context, snapped.x, snapped.y, snapped.width, snapped.height);
        cairo_fill(m_context);
    }

    void paint(const PlacedNode& node)
    {
        const bool rotated = node.rotation.inRadians() != 0;
        if (rotated) {
            cairo_save(m_context);
            // Cairo applies the latest transformation to coordinates first, so the frame's centre
            // moves to the origin, the turn happens there, and the centre moves back.
            const Point middle = center(node.frame);
            cairo_translate(m_context, middle.x, middle.y);
            cairo_rotate(m_context, node.rotation.inRadians());
            cairo_translate(m_context, -middle.x, -middle.y);
        }
        std::visit([&](const auto& content) { draw(content, node.frame); }, node.content);
        // Children come after the node's own content, so they cover it, and before the restore, so
        // they turn with it.
        for (const auto& child : node.children)
            paint(child);
        if (rotated)
            cairo_restore(m_context);
    }

private:
    // False when the colour is fully transparent and nothing need be drawn.
    bool setSource(Color color)
    {
        const double alpha = std::clamp(color.alpha(), 0.0, 1.0);
        if (alpha <= 0)
            return false;
        // The resolved colour supplies only red, green and blue, from the high byte down; the
        // opacity comes from alpha() alone.
        const auto rgb = color.resolved(m_appearance);
        cairo_set_source_rgba(m_context, double((rgb >> 16) & 0xFF) / 255,
                              double((rgb >> 8) & 0xFF) / 255, double(rgb & 0xFF) / 255, alpha);
        return true;
    }

    // At scale 2, 10.3 points become round(20.6) = 21 pixels, which is 10.5 points.
    double snapped(double value) const { return std::round(value * m_scale) / m_scale; }

    // Rounds the edges and derives the size from them, so rectangles sharing an edge still meet.
    // At scale 1, x 0.4 with width 1.2 gives edges 0 and 2, hence width 2.
    Rect snap(const Rect& rect) const
    {
        const double left = snapped(rect.x);
        const double top = snapped(rect.y);
        return {left, top, snapped(rect.x + rect.width) - left,
                snapped(rect.y + rect.height) - top};
    }

    // Chosen for content without an overload of its own, such as a PlacedZStack, which shows only
    // through its children. A new kind of content draws nothing until it gets an overload.
    template <typename Content> void draw(const Content&, const Rect&) {}

    void draw(const PlacedColor& color, const Rect& frame) { fill(frame, color.color); }

    void draw(const PlacedDivider& divider, const Rect& frame) { fill(frame, divider.color); }

    void draw(const PlacedShape& shape, const Rect& frame)
    {
        if (!setSource(shape.color))
            return;
        const Rect snappedFrame = snap(frame);
        // setShapePath needs an empty path, and may add nothing to it; the fill or stroke then
        // paints nothing.
        cairo_new_path(m_context);
        if (shape.paint == ShapePaint::Kind::fill) {
            setShapePath(m_context, shape.shape, snappedFrame, 0);
            cairo_set_fill_rule(m_context, CAIRO_FILL_RULE_WINDING);
            cairo_fill(m_context);
            return;
        }
        const auto& style = shape.style;
        if (!(style.lineWidth > 0))
            return;
        // Cairo centres a stroke on its path. For strokeBorder with a line width of 4, the path
        // moves in by 2 and the stroke's outer edge falls on the frame.
        const double inset =
            shape.paint == ShapePaint::Kind::strokeBorder ? style.lineWidth / 2 : 0;
        setShapePath(m_context, shape.shape, snappedFrame, inset);
        cairo_set_line_width(m_context, style.lineWidth);
        cairo_set_line_cap(m_context, cairoCap(style.lineCap));
        cairo_set_line_join(m_context, cairoJoin(style.lineJoin));
        cairo_set_miter_limit(m_context, style.miterLimit);
        // An empty dash list turns dashing off, which also clears the dashes of a shape stroked
        // earlier.
        cairo_set_dash(m_context, style.dash.data(), int(style.dash.size()), style.dashPhase);
        cairo_stroke(m_context);
    }

    // The setting layout kept, when it was made for this painting.
    PangoLayout* kept(const std::shared_ptr<const ShapedText>& shaped) const
    {
        return m_drawsLayoutSettings && shaped && shaped->scale() == m_scale ? shaped->layout()
                                                                             : nullptr;
    }

    // A strikethrough of its own colour depends on the appearance, which
    // layout does not know, so such a text is set again here.
    PangoLayout* textLayout(const PlacedText& text)
    {
        if (!text.strikethrough.color)
            if (PangoLayout* layout = kept(text.shaped))
                return layout;
        PangoLayout* layout = m_setter.set(shownRequest(text));
        if (text.strikethrough.active && text.strikethrough.color) {
            // The layout owns the list it returns, so a copy is changed. The layout takes its own
            // reference to that copy, and ours is released below.
            PangoAttrList* attributes = pango_attr_list_copy(pango_layout_get_attributes(layout));
            // Drawn in the text's opacity; only the colour's hue is its own.
            const auto rgb = text.strikethrough.color->resolved(m_appearance);
            // Pango's channels have 16 bits; multiplying by 257 takes 0xFF to exactly 65535. The
            // attribute covers the whole text by default, and the list takes ownership of it.
            pango_attr_list_insert(
                attributes, pango_attr_strikethrough_color_new(guint16(((rgb >> 16) & 0xFF) * 257),
                                                               guint16(((rgb >> 8) & 0xFF) * 257),
                                                               guint16((rgb & 0xFF) * 257)));
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }
        return layout;
    }

    void draw(const PlacedText& text, const Rect& frame)
    {
        if (!setSource(text.color))
            return;
        PangoLayout* layout = textLayout(text);
        PangoRectangle logical{};
        // Extents are in Pango units, PANGO_SCALE to a point. If the widest line starts 20 points
        // into the layout and the frame is at 100, drawing starts at 80.
        pango_layout_get_extents(layout, nullptr, &logical);
        // Aligned lines sit inside the wrapping width; the frame holds the widest.
        cairo_move_to(m_context, snapped(frame.x) - double(logical.x) / PANGO_SCALE,
                      snapped(frame.y));
        pango_cairo_show_layout(m_context, layout);
    }

    void draw(const PlacedImage& image, const Rect& frame)
    {
        if (!image.glyph || !setSource(image.color))
            return;
        PangoLayout* layout = kept(image.shaped);
        if (!layout)
            layout = m_setter.setSymbol(*image.glyph, image.glyphSize);
        if (!layout)
            return;
        PangoRectangle logical{};
        pango_layout_get_extents(layout, nullptr, &logical);
        const Point middle = center(frame);
        // Puts the centre of the glyph's logical box on the frame's centre, then snaps the
        // starting point: a box 16 points wide centred on 50 starts at 42.
        cairo_move_to(m_context,
                      snapped(middle.x - double(logical.x + logical.width / 2) / PANGO_SCALE),
                      snapped(middle.y - double(logical.y + logical.height / 2) / PANGO_SCALE));
        pango_cairo_show_layout(m_context, layout);
    }

    cairo_t* m_context;
    Appearance m_appearance;
    // Must stay declared before m_setter, which is constructed from it.
    GObjectPointer<PangoContext> m_pango;
    TextSetter m_setter;
    double m_scale = 1;
    bool m_drawsLayoutSettings = false;
};

} // namespace

void paint(const LayoutResult& layout, Appearance appearance, cairo_t* context)
{
    // Keeps the colours, line settings and transformations used here from reaching the caller's
    // context.
    cairo_save(context);
    Painter painter(context, appearance);
    if (layout.containerBackground)
        painter.fill({0, 0, layout.size.width, layout.size.height}, *layout.containerBackground);
    painter.paint(layout.root);
    cairo_restore(context);
}

} // namespace tavrin::ui
