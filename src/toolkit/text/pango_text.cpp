/*
 * Turns text requests into configured Pango layouts. A context is made first, with its font
 * options fixed, and a TextSetter then reuses one layout on it, applying font, attributes, width
 * and limits before the text. A limited text that contains line breaks is set a second time, after
 * the lines of the whole text have been counted. Since texts and symbols share the layout, each
 * call has to overwrite what the last one left.
 */
#include "toolkit/text/pango_text.hpp"

#include "toolkit/text/font_catalog.hpp"
#include "toolkit/text/line_breaks.hpp"
#include "toolkit/text/line_limited_text.hpp"
#include "toolkit/text/shaping_tally.hpp"

#include <glib-object.h>
#include <pango/pangocairo.h>

#include <utility>

namespace tavrin::ui {
namespace {

// Wrapping width that stands for "no wrapping" where Pango needs a width to
// limit lines: a million points.
constexpr double unboundedWidth = 1e6;

int pangoUnits(double points)
{
    return int(points * PANGO_SCALE + 0.5);
}

PangoAlignment pangoAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::leading:
        return PANGO_ALIGN_LEFT;
    case TextAlignment::center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::trailing:
        return PANGO_ALIGN_RIGHT;
    }
    return PANGO_ALIGN_LEFT;
}

} // namespace

void GObjectUnref::operator()(void* object) const
{
    if (object)
        g_object_unref(object);
}

namespace {

// Changes the context in place and hands the same pointer back; ownership stays with the caller.
// Pango copies the options, so they are destroyed here.
PangoContext* configured(PangoContext* context)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    return context;
}

} // namespace

GObjectPointer<PangoContext> makeDrawingContext(cairo_t* context)
{
    return GObjectPointer<PangoContext>(configured(pango_cairo_create_context(context)));
}

GObjectPointer<PangoContext> makeRasterContext(double scale)
{
    // Fonts take their options from an image surface and their size in
    // pixels from the transformation, as when painting; the context keeps
    // neither the surface nor the Cairo context.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* context = cairo_create(surface);
    // The scale has to be set before the Pango context is made, which takes over the
    // transformation as it is at that moment.
    cairo_scale(context, scale, scale);
    auto pango = makeDrawingContext(context);
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    return pango;
}

void setLayoutText(PangoLayout* layout, std::string_view text)
{
    // The length is passed because a string_view need not end in a null character.
    pango_layout_set_text(layout, text.data(), int(text.size()));
    ShapingTally::note(layout);
}

// m_context is a plain pointer without a reference of its own; each layout holds one on the
// context it was made from.
TextSetter::TextSetter(PangoContext* context)
    : m_context(context)
    , m_layout(pango_layout_new(context))
    , m_tabularDigits(pango_attr_list_new())
    , m_font(pango_font_description_new())
{
    // The list takes ownership of the attribute, which by default covers the whole text, so one
    // list serves texts of any length.
    pango_attr_list_insert(m_tabularDigits, pango_attr_font_features_new("tnum"));
}

TextSetter::~TextSetter()
{
    pango_attr_list_unref(m_tabularDigits);
    pango_font_description_free(m_font);
}

// The description is changed only when family, weight or size differ, with sizes compared in Pango
// units. A new description has no family, so the first call fills it in. The size is absolute, so
// the font map's resolution does not scale it.
void TextSetter::setFont(const std::string& families, int weight, double size)
{
    const int absoluteSize = pangoUnits(size);
    const char* current = pango_font_description_get_family(m_font);
    if (!current || families != current ||
        int(pango_font_description_get_weight(m_font)) != weight ||
        pango_font_description_get_size(m_font) != absoluteSize) {
        pango_font_description_set_family(m_font, families.c_str());
        pango_font_description_set_weight(m_font, PangoWeight(weight));
        pango_font_description_set_absolute_size(m_font, absoluteSize);
    }
    // The layout may be new; an equal description leaves it as it is.
    pango_layout_set_font_description(m_layout.get(), m_font);
}

void TextSetter::setAttributes(const TextRequest& request)
{
    PangoLayout* layout = m_layout.get();
    if (!request.strikethrough) {
        // Passing null clears attributes left by the text before.
        pango_layout_set_attributes(layout,
                                    request.font.monospacedDigit ? m_tabularDigits : nullptr);
        return;
    }
    // The strikethrough goes into a copy: m_tabularDigits is shared by later texts and by layouts
    // already taken, which would be struck through as well.
    PangoAttrList* attributes = request.font.monospacedDigit ? pango_attr_list_copy(m_tabularDigits)
                                                             : pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attributes);
    // The layout holds its own reference.
    pango_attr_list_unref(attributes);
}

void TextSetter::configure(const TextRequest& request)
{
    PangoLayout* layout = m_layout.get();
    setFont(familyList(fontCatalog(), request.font.design), numericWeight(request.font.weight),
            request.font.size);
    setAttributes(request);
    pango_layout_set_alignment(layout, pangoAlignment(request.alignment));
    // Pango ellipsizes only where a width is set, so a line limit without wrapping gets the
    // unbounded width.
    if (request.wrapWidth || request.maxLines > 0) {
        pango_layout_set_width(layout, pangoUnits(request.wrapWidth.value_or(unboundedWidth)));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout, -1);
    }
    // A negative height counts lines per paragraph: -3 allows three in each.
    pango_layout_set_height(layout, request.maxLines > 0 ? -request.maxLines : -1);
    pango_layout_set_ellipsize(layout,
                               request.maxLines > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
}

PangoLayout* TextSetter::set(const TextRequest& request)
{
    PangoLayout* layout = m_layout.get();
    configure(request);
    setLayoutText(layout, request.text);
    m_cutAtLineBreak = false;
    // Without a line break the text is one paragraph, so Pango's limit per paragraph is already
    // the limit for the whole text.
    if (request.maxLines <= 0 || nextLineBreak(request.text).position == std::string_view::npos)
        return layout;
    const auto shown = textWithinLineLimit(layout, request);
    // textWithinLineLimit leaves the layout with other settings and another text, so both are set
    // again even when nothing was cut.
    configure(request);
    setLayoutText(layout, shown ? std::string_view(*shown) : request.text);
    m_cutAtLineBreak = shown.has_value();
    return layout;
}

// Resets the attributes, alignment, width, height and ellipsis that a text may have left on the
// shared layout. When the family is missing it returns before touching anything.
PangoLayout* TextSetter::setSymbol(std::string_view glyph, double pointSize)
{
    const auto& family = fontCatalog().symbols;
    if (family.empty())
        return nullptr;
    PangoLayout* layout = m_layout.get();
    m_cutAtLineBreak = false;
    setFont(family, PANGO_WEIGHT_NORMAL, pointSize);
    pango_layout_set_attributes(layout, nullptr);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    pango_layout_set_width(layout, -1);
    pango_layout_set_height(layout, -1);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    setLayoutText(layout, glyph);
    return layout;
}

// The caller becomes the owner. The replacement is empty, and the next call to set or setSymbol
// configures it.
GObjectPointer<PangoLayout> TextSetter::takeLayout()
{
    return std::exchange(m_layout, GObjectPointer<PangoLayout>(pango_layout_new(m_context)));
}

} // namespace tavrin::ui
