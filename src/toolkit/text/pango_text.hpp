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
// measured: one for measuring alone, one drawing on a Cairo context.
GObjectPointer<PangoContext> makeMeasuringContext();
GObjectPointer<PangoContext> makeDrawingContext(cairo_t* context);

// One Pango layout, set again for each text: making a layout and a font
// description for every text would cost more than setting the text.
class TextSetter {
public:
    explicit TextSetter(PangoContext* context);
    ~TextSetter();
    TextSetter(const TextSetter&) = delete;
    TextSetter& operator=(const TextSetter&) = delete;

    // The layout setting the request's text: the font of its design and weight
    // at its exact size, tabular digits when asked, wrapping at word
    // boundaries (and inside a word too long for a line) and the ellipsis at
    // the end, left-aligned and without other attributes. Valid until the
    // next call. A line limit counts the lines of the whole text.
    PangoLayout* set(const TextRequest& request);

    // Whether the last text set was cut at a line break to keep to its line
    // limit, which Pango does not count as ellipsized when the line kept fits.
    bool cutAtLineBreak() const { return m_cutAtLineBreak; }

    // The layout setting a symbol glyph in the symbol face; null when the face
    // is missing.
    PangoLayout* setSymbol(std::string_view glyph, double pointSize);

private:
    void setFont(const std::string& families, int weight, double size);
    void configure(const TextRequest& request);

    GObjectPointer<PangoLayout> m_layout;
    PangoAttrList* m_tabularDigits;
    PangoFontDescription* m_font;
    bool m_cutAtLineBreak = false;
};

} // namespace tavrin::ui
