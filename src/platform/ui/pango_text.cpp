/*
 * Builds the Pango layouts for text and symbols. Font families come from the font catalog, sizes
 * are absolute, and line limits are expressed through Pango's width, height and ellipsis settings.
 * The context is the caller's, and `configureTextContext` sets the font options that layouts made
 * from it use.
 */
#include "platform/ui/pango_text.hpp"

#include "platform/ui/font_catalog.hpp"

#include <glib-object.h>
#include <pango/pangocairo.h>

#include <climits>

namespace tavrin::ui {
namespace {

// Wrapping width that stands for "no wrapping" where Pango needs a width to
// limit lines: a million points.
constexpr double unboundedWidth = 1e6;

// Rounds to nearest for lengths of zero or more: 12.3 points are 12595.2 units and give 12595. The
// unbounded width gives 1,024,000,000, which still fits a 32-bit int.
int pangoUnits(double points) { return int(points * PANGO_SCALE + 0.5); }

using FontDescriptionPointer = std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)>;

FontDescriptionPointer description(const std::string& families, int weight, double size)
{
    FontDescriptionPointer font(pango_font_description_new(), pango_font_description_free);
    pango_font_description_set_family(font.get(), families.c_str());
    pango_font_description_set_weight(font.get(), PangoWeight(weight));
    // An absolute size is in device units, so the context's resolution does not scale it.
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    return font;
}

} // namespace

void GObjectUnref::operator()(void* object) const
{
    if (object)
        g_object_unref(object);
}

void configureTextContext(PangoContext* context)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    // The context has its own copy of the options by now.
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

GObjectPointer<PangoLayout> makeTextLayout(PangoContext* context, const TextRequest& request)
{
    GObjectPointer<PangoLayout> layout(pango_layout_new(context));
    auto font = description(familyList(fontCatalog(), request.font.design), numericWeight(request.font.weight),
                            request.font.size);
    pango_layout_set_font_description(layout.get(), font.get());
    if (request.font.monospacedDigit) {
        PangoAttrList* attributes = pango_attr_list_new();
        // The list takes over the attribute, which covers the whole text by default. The layout
        // holds its own reference to the list, so the unref below gives up just ours.
        pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum"));
        pango_layout_set_attributes(layout.get(), attributes);
        pango_attr_list_unref(attributes);
    }
    pango_layout_set_text(layout.get(), request.text.data(), int(request.text.size()));
    // Pango ellipsizes only when a width is set, so a line limit without a wrap width gets the
    // very large one.
    if (request.wrapWidth || request.maxLines > 0) {
        pango_layout_set_width(layout.get(), pangoUnits(request.wrapWidth.value_or(unboundedWidth)));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    if (request.maxLines > 0) {
        // A negative height counts lines in each paragraph: -2 allows two before the ellipsis.
        pango_layout_set_height(layout.get(), -request.maxLines);
        pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    }
    return layout;
}

GObjectPointer<PangoLayout> makeSymbolLayout(PangoContext* context, std::string_view glyph, double pointSize)
{
    const auto& family = fontCatalog().symbols;
    if (family.empty())
        return nullptr;
    GObjectPointer<PangoLayout> layout(pango_layout_new(context));
    auto font = description(family, PANGO_WEIGHT_NORMAL, pointSize);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), glyph.data(), int(glyph.size()));
    return layout;
}

} // namespace tavrin::ui
