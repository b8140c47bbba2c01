#pragma once

#include "toolkit/text/text_measurer.hpp"

#include <cairo.h>
#include <pango/pango.h>

#include <memory>
#include <string_view>

namespace tavrin::ui {

struct GObjectUnref {
    void operator()(void* object) const;
};

template <typename T> using GObjectPointer = std::unique_ptr<T, GObjectUnref>;

// Contexts with metrics free of hinting and glyph positions free of rounding,
// so that a text measures the same at every scale and is drawn where it was
// measured: one drawing on a Cairo context, and one setting texts just as
// drawing into pixels at `scale` device pixels per point does.
GObjectPointer<PangoContext> makeDrawingContext(cairo_t* context);
GObjectPointer<PangoContext> makeRasterContext(double scale);

// Sets a layout's text; every text the toolkit sets goes through here, so that
// a ShapingTally sees it.
void setLayoutText(PangoLayout* layout, std::string_view text);

// One Pango layout, set again for each text: making a layout and a font
// description for every text would cost more than setting the text.
class TextSetter {
public:
    explicit TextSetter(PangoContext* context);
    ~TextSetter();
    TextSetter(const TextSetter&) = delete;
    TextSetter& operator=(const TextSetter&) = delete;

    // The layout setting the request's text: the font of its design and weight
    // at its exact size, tabular digits and a strikethrough when asked,
    // wrapping at word boundaries (and inside a word too long for a line) and
    // the ellipsis at the end, aligned as asked. Valid until the next call. A
    // line limit counts the lines of the whole text.
    PangoLayout* set(const TextRequest& request);

    // Whether the last text set was cut at a line break to keep to its line
    // limit, which Pango does not count as ellipsized when the line kept fits.
    bool cutAtLineBreak() const { return m_cutAtLineBreak; }

    // The layout setting a symbol glyph in the symbol face; null when the face
    // is missing.
    PangoLayout* setSymbol(std::string_view glyph, double pointSize);

    // The layout of the last text set, to be kept; the next text is set in a new one.
    GObjectPointer<PangoLayout> takeLayout();

private:
    void setFont(const std::string& families, int weight, double size);
    void configure(const TextRequest& request);
    void setAttributes(const TextRequest& request);

    PangoContext* m_context;
    GObjectPointer<PangoLayout> m_layout;
    PangoAttrList* m_tabularDigits;
    PangoFontDescription* m_font;
    bool m_cutAtLineBreak = false;
};

} // namespace tavrin::ui
