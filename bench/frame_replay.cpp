/*
 * Turns a laid-out frame into a flat list of drawing steps once, then draws that list with bare
 * Cairo and Pango calls as often as asked. The recorder walks the tree, resolves colours, snaps
 * edges to pixels, builds paths and measures texts on a scratch context, so a replay has none of
 * that left to do. Steps are kept in painting order, and turns nest like brackets. Recording and
 * replay share the same text setup, because positions measured in one must hold in the other. The
 * recording owns the paths and fonts its steps point to, and frees them when it is destroyed.
 */
#include "frame_replay.hpp"

#include "toolkit/paint/shape_path.hpp"
#include "toolkit/text/font_catalog.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

namespace tavrin::bench {
namespace {

using namespace tavrin;
using namespace tavrin::ui;

// Colour parts from 0 to 1, not premultiplied by alpha, as cairo_set_source_rgba takes them.
struct Source {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
};

// Rotates what follows about the point x, y until the matching Unturn; the two must stay paired,
// since replay saves the context at one and restores it at the other.
struct Turn {
    double x = 0;
    double y = 0;
    double radians = 0;
};

struct Unturn {};

struct FilledRect {
    Source source;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The path is a plain pointer with no destructor here: copies of the step share it, and the
// recording frees it once.
struct FilledPath {
    Source source;
    cairo_path_t* path = nullptr;
};

struct StrokedPath {
    Source source;
    cairo_path_t* path = nullptr;
    double width = 1;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    double miterLimit = 10;
    std::vector<double> dash;
    double dashPhase = 0;
};

// Width is in Pango units, with -1 for no limit; a negative height is a number of lines per
// paragraph. Position is in points and marks the layout's origin, not the ink. The font is freed
// by the recording.
struct ShownText {
    Source source;
    std::string text;
    PangoFontDescription* font = nullptr;
    bool tabularDigits = false;
    int width = -1;
    int height = -1;
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
    bool strikethrough = false;
    bool strikethroughColored = false;
    guint16 strikethroughRgb[3] = {0, 0, 0};
    double x = 0;
    double y = 0;
};

using Step = std::variant<Turn, Unturn, FilledRect, FilledPath, StrokedPath, ShownText>;

// The text options every frame is drawn with: unhinted metrics and outlines,
// grey antialiasing and unrounded glyph positions.
PangoContext* configuredContext(cairo_t* context)
{
    // The caller owns the returned context and must unref it.
    PangoContext* pango = pango_cairo_create_context(context);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango, options);
    // Pango keeps its own copy of the options, so these can go at once.
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(pango, FALSE);
    return pango;
}

// Null stands for plain text; otherwise the caller owns the list and must unref it.
PangoAttrList* textAttributes(const ShownText& text)
{
    if (!text.tabularDigits && !text.strikethrough)
        return nullptr;
    PangoAttrList* attributes = pango_attr_list_new();
    if (text.tabularDigits)
        pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum"));
    if (text.strikethrough)
        pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    if (text.strikethroughColored)
        pango_attr_list_insert(attributes, pango_attr_strikethrough_color_new(
                                               text.strikethroughRgb[0], text.strikethroughRgb[1],
                                               text.strikethroughRgb[2]));
    return attributes;
}

// One layout serves text after text, so each property is set anew, even to its default; one left
// out would carry over from the text before.
void setText(PangoLayout* layout, const ShownText& text)
{
    pango_layout_set_font_description(layout, text.font);
    PangoAttrList* attributes = textAttributes(text);
    // A null list clears the attributes of the previous text. A list that is given gets a
    // reference from the layout, so ours is dropped right after.
    pango_layout_set_attributes(layout, attributes);
    if (attributes)
        pango_attr_list_unref(attributes);
    pango_layout_set_width(layout, text.width);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_height(layout, text.height);
    pango_layout_set_ellipsize(layout, text.ellipsize);
    pango_layout_set_alignment(layout, text.alignment);
    pango_layout_set_text(layout, text.text.data(), int(text.text.size()));
}

void setSource(cairo_t* context, const Source& source)
{
    cairo_set_source_rgba(context, source.red, source.green, source.blue, source.alpha);
}

cairo_line_cap_t cairoCap(LineCap cap)
{
    return cap == LineCap::round    ? CAIRO_LINE_CAP_ROUND
           : cap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                    : CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t cairoJoin(LineJoin join)
{
    return join == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
           : join == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                     : CAIRO_LINE_JOIN_MITER;
}

PangoAlignment pangoAlignment(TextAlignment alignment)
{
    return alignment == TextAlignment::center     ? PANGO_ALIGN_CENTER
           : alignment == TextAlignment::trailing ? PANGO_ALIGN_RIGHT
                                                  : PANGO_ALIGN_LEFT;
}

// Rounds to the nearest of Pango's 1024 units per point, for sizes that are not negative: 15
// becomes 15360, and 12.3 becomes 12595.
int pangoUnits(double points)
{
    return int(points * PANGO_SCALE + 0.5);
}

// Walks the placed tree the way a frame is painted, keeping what each view
// draws; a scratch context with the same transformation makes the paths and
// measures the texts.
class Recorder {
public:
    // One pixel is enough for the scratch surface, as nothing is painted on it; it only carries
    // the transformation. The step list is held by reference and must outlive the recorder.
    Recorder(Appearance appearance, double scale, std::vector<Step>& steps)
        : m_appearance(appearance)
        , m_scale(scale)
        , m_steps(steps)
        , m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1))
        , m_context(cairo_create(m_surface))
    {
        cairo_scale(m_context, scale, scale);
        m_pango = configuredContext(m_context);
        m_layout = pango_layout_new(m_pango);
    }

    ~Recorder()
    {
        g_object_unref(m_layout);
        g_object_unref(m_pango);
        cairo_destroy(m_context);
        cairo_surface_destroy(m_surface);
    }

    // A fully transparent colour adds no step.
    void fill(const Rect& rect, Color color)
    {
        Source source;
        if (!resolve(color, source))
            return;
        const Rect box = snap(rect);
        m_steps.push_back(FilledRect{source, box.x, box.y, box.width, box.height});
    }

    // A node's own content comes before its children, so they paint over it, and both lie inside
    // the node's turn, so a rotation carries down the whole subtree.
    void record(const PlacedNode& node)
    {
        const double radians = node.rotation.inRadians();
        if (radians != 0) {
            const Point middle = center(node.frame);
            m_steps.push_back(Turn{middle.x, middle.y, radians});
            // The scratch context turns along with the recorded step, so paths and measurements
            // are made under the transformation replay will have.
            cairo_save(m_context);
            cairo_translate(m_context, middle.x, middle.y);
            cairo_rotate(m_context, radians);
            cairo_translate(m_context, -middle.x, -middle.y);
        }
        // The overload for the content's type is chosen here.
        std::visit([&](const auto& content) { draw(content, node.frame); }, node.content);
        for (const auto& child : node.children)
            record(child);
        if (radians != 0) {
            cairo_restore(m_context);
            m_steps.push_back(Unturn{});
        }
    }

private:
    // False tells the caller to record nothing. Otherwise 0xFF8000 gives red 1, green 128/255 and
    // blue 0, with alpha clamped to 1 at most.
    bool resolve(Color color, Source& source) const
    {
        source.alpha = std::clamp(color.alpha(), 0.0, 1.0);
        if (source.alpha <= 0)
            return false;
        const auto rgb = color.resolved(m_appearance);
        source.red = double((rgb >> 16) & 0xFF) / 255;
        source.green = double((rgb >> 8) & 0xFF) / 255;
        source.blue = double(rgb & 0xFF) / 255;
        return true;
    }

    // Moves a coordinate to the nearest whole pixel: at scale 2, 10.3 points are 20.6 pixels,
    // rounded to 21, so 10.5 points.
    double snapped(double value) const { return std::round(value * m_scale) / m_scale; }

    // Rounds the edges and derives the size from them, so neighbours that share an edge still
    // meet. At scale 2, x 0.3 and width 10.3 give edges 0.5 and 10.5 and a width of 10, where
    // rounding the width alone would give 10.5.
    Rect snap(const Rect& rect) const
    {
        const double left = snapped(rect.x);
        const double top = snapped(rect.y);
        return {left, top, snapped(rect.x + rect.width) - left,
                snapped(rect.y + rect.height) - top};
    }

    // The copy is in user coordinates, so it lands correctly when appended under the same
    // transformation in replay. The caller owns it. Clearing the path before and after keeps one
    // shape out of the next.
    cairo_path_t* path(const Shape& shape, const Rect& frame, double inset)
    {
        cairo_new_path(m_context);
        setShapePath(m_context, shape, frame, inset);
        cairo_path_t* copied = cairo_copy_path(m_context);
        cairo_new_path(m_context);
        return copied;
    }

    // The logical box, in Pango units, of the text laid out as replay will lay it out.
    PangoRectangle measured(const ShownText& text)
    {
        setText(m_layout, text);
        PangoRectangle logical{};
        pango_layout_get_extents(m_layout, nullptr, &logical);
        return logical;
    }

    // Catches content with no overload of its own, which draws nothing; for an exact match the
    // plain overloads win over this template.
    template <typename Content> void draw(const Content&, const Rect&) {}

    void draw(const PlacedColor& color, const Rect& frame) { fill(frame, color.color); }

    void draw(const PlacedDivider& divider, const Rect& frame) { fill(frame, divider.color); }

    void draw(const PlacedShape& shape, const Rect& frame)
    {
        Source source;
        if (!resolve(shape.color, source))
            return;
        const Rect box = snap(frame);
        if (shape.paint == ShapePaint::Kind::fill) {
            m_steps.push_back(FilledPath{source, path(shape.shape, box, 0)});
            return;
        }
        const auto& style = shape.style;
        // Written as a negation so that a NaN width is dropped along with zero and negative ones.
        if (!(style.lineWidth > 0))
            return;
        // A border stroke asks for an outline set in by half its line, 2 for a line of 4, so the
        // line stays within the frame; other strokes are centred on the outline.
        const double inset =
            shape.paint == ShapePaint::Kind::strokeBorder ? style.lineWidth / 2 : 0;
        m_steps.push_back(StrokedPath{source, path(shape.shape, box, inset), style.lineWidth,
                                      cairoCap(style.lineCap), cairoJoin(style.lineJoin),
                                      style.miterLimit, style.dash, style.dashPhase});
    }

    void draw(const PlacedText& placed, const Rect& frame)
    {
        ShownText text;
        if (!resolve(placed.color, text.source))
            return;
        text.text = placed.content;
        text.font = pango_font_description_new();
        pango_font_description_set_family(text.font,
                                          familyList(fontCatalog(), placed.font.design).c_str());
        pango_font_description_set_weight(text.font,
                                          PangoWeight(numericWeight(placed.font.weight)));
        // The fit's scale is part of the size: 15 points at 0.8 make 12, or 12288 Pango units.
        pango_font_description_set_absolute_size(
            text.font, pangoUnits(placed.font.size * placed.fit.fontScale));
        text.tabularDigits = placed.font.monospacedDigit;
        // Pango shortens a text only when it has a width, so a line limit without a wrap width
        // gets a million points, which still fits an int once multiplied by 1024.
        if (placed.fit.wrapWidth || placed.fit.maxLines > 0)
            text.width = pangoUnits(placed.fit.wrapWidth.value_or(1e6));
        if (placed.fit.maxLines > 0) {
            // A limit of 2 lines becomes -2, since a positive height would be read as a distance.
            text.height = -placed.fit.maxLines;
            text.ellipsize = PANGO_ELLIPSIZE_END;
        }
        text.alignment = pangoAlignment(placed.alignment);
        text.strikethrough = placed.strikethrough.active;
        // Without a colour of its own, the line takes the text's.
        if (placed.strikethrough.active && placed.strikethrough.color) {
            const auto rgb = placed.strikethrough.color->resolved(m_appearance);
            text.strikethroughColored = true;
            // Pango's colours have 16 bits a channel; 257 stretches the range exactly, 255 to
            // 65535 and 128 to 32896.
            text.strikethroughRgb[0] = guint16(((rgb >> 16) & 0xFF) * 257);
            text.strikethroughRgb[1] = guint16(((rgb >> 8) & 0xFF) * 257);
            text.strikethroughRgb[2] = guint16((rgb & 0xFF) * 257);
        }
        const PangoRectangle logical = measured(text);
        // Centred or trailing text starts some way into its layout width, so that offset is taken
        // off and the text's logical box begins at the snapped left edge.
        text.x = snapped(frame.x) - double(logical.x) / PANGO_SCALE;
        text.y = snapped(frame.y);
        m_steps.push_back(std::move(text));
    }

    // A symbol is drawn as text in the symbols font; without a glyph, that font or a visible
    // colour, nothing is recorded.
    void draw(const PlacedImage& image, const Rect& frame)
    {
        ShownText text;
        if (!image.glyph || fontCatalog().symbols.empty() || !resolve(image.color, text.source))
            return;
        text.text = *image.glyph;
        text.font = pango_font_description_new();
        pango_font_description_set_family(text.font, fontCatalog().symbols.c_str());
        pango_font_description_set_weight(text.font, PANGO_WEIGHT_NORMAL);
        pango_font_description_set_absolute_size(text.font, pangoUnits(image.glyphSize));
        const PangoRectangle logical = measured(text);
        const Point middle = center(frame);
        // Centres the glyph's logical box on the frame, then snaps the origin: a middle of 20 and
        // a box 16 points wide from 0 start at 12.
        text.x = snapped(middle.x - double(logical.x + logical.width / 2) / PANGO_SCALE);
        text.y = snapped(middle.y - double(logical.y + logical.height / 2) / PANGO_SCALE);
        m_steps.push_back(std::move(text));
    }

    Appearance m_appearance;
    double m_scale;
    std::vector<Step>& m_steps;
    cairo_surface_t* m_surface;
    cairo_t* m_context;
    PangoContext* m_pango = nullptr;
    PangoLayout* m_layout = nullptr;
};

} // namespace

// Width and height are in pixels, while the steps are in points, brought together by the scale.
struct FrameRecording::Steps {
    int width = 0;
    int height = 0;
    double scale = 1;
    std::vector<Step> steps;
};

FrameRecording::FrameRecording(const LayoutResult& layout, Appearance appearance, double scale)
    : m_steps(std::make_unique<Steps>())
{
    // A part of a pixel gets a whole one, but the small allowance stops a rounding error such as
    // 728.0000000001 from adding a 729th.
    m_steps->width = int(std::ceil(layout.size.width * scale - 1e-9));
    m_steps->height = int(std::ceil(layout.size.height * scale - 1e-9));
    m_steps->scale = scale;
    Recorder recorder(appearance, scale, m_steps->steps);
    // The background goes in first, beneath the whole tree.
    if (layout.containerBackground)
        recorder.fill({0, 0, layout.size.width, layout.size.height}, *layout.containerBackground);
    recorder.record(layout.root);
}

// Turns and plain rectangles own nothing, so just the paths and fonts need freeing.
FrameRecording::~FrameRecording()
{
    for (auto& step : m_steps->steps) {
        if (auto* filled = std::get_if<FilledPath>(&step))
            cairo_path_destroy(filled->path);
        else if (auto* stroked = std::get_if<StrokedPath>(&step))
            cairo_path_destroy(stroked->path);
        else if (auto* text = std::get_if<ShownText>(&step))
            pango_font_description_free(text->font);
    }
}

int FrameRecording::width() const
{
    return m_steps->width;
}

int FrameRecording::height() const
{
    return m_steps->height;
}

// The caller owns the new surface and must destroy it. The steps are only read, so the same
// recording can be replayed again and again.
cairo_surface_t* FrameRecording::replay() const
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_steps->width, m_steps->height);
    cairo_t* context = cairo_create(surface);
    cairo_scale(context, m_steps->scale, m_steps->scale);
    PangoContext* pango = configuredContext(context);
    PangoLayout* layout = pango_layout_new(pango);
    for (const auto& step : m_steps->steps) {
        if (auto* rect = std::get_if<FilledRect>(&step)) {
            setSource(context, rect->source);
            cairo_rectangle(context, rect->x, rect->y, rect->width, rect->height);
            cairo_fill(context);
        } else if (auto* filled = std::get_if<FilledPath>(&step)) {
            setSource(context, filled->source);
            // Showing a text leaves a current point behind, so the path is cleared before the
            // recorded one is appended.
            cairo_new_path(context);
            cairo_append_path(context, filled->path);
            cairo_set_fill_rule(context, CAIRO_FILL_RULE_WINDING);
            cairo_fill(context);
        } else if (auto* stroked = std::get_if<StrokedPath>(&step)) {
            setSource(context, stroked->source);
            cairo_new_path(context);
            cairo_append_path(context, stroked->path);
            cairo_set_line_width(context, stroked->width);
            cairo_set_line_cap(context, stroked->cap);
            cairo_set_line_join(context, stroked->join);
            cairo_set_miter_limit(context, stroked->miterLimit);
            // An empty dash list passes a count of 0, which switches dashing off; without this
            // call, the dashes of an earlier stroke would stay.
            cairo_set_dash(context, stroked->dash.data(), int(stroked->dash.size()),
                           stroked->dashPhase);
            cairo_stroke(context);
        } else if (auto* text = std::get_if<ShownText>(&step)) {
            setSource(context, text->source);
            setText(layout, *text);
            cairo_move_to(context, text->x, text->y);
            pango_cairo_show_layout(context, layout);
        } else if (auto* turn = std::get_if<Turn>(&step)) {
            // The save is undone by the matching Unturn. Moving to the point, rotating and moving
            // back makes it the pivot.
            cairo_save(context);
            cairo_translate(context, turn->x, turn->y);
            cairo_rotate(context, turn->radians);
            cairo_translate(context, -turn->x, -turn->y);
        } else {
            cairo_restore(context);
        }
    }
    g_object_unref(layout);
    g_object_unref(pango);
    cairo_destroy(context);
    // Finishes pending drawing so that the caller can read the pixels directly.
    cairo_surface_flush(surface);
    return surface;
}

} // namespace tavrin::bench
