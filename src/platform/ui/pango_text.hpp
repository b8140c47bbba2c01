#pragma once

#include "platform/ui/text_measurer.hpp"

#include <pango/pango.h>

#include <memory>
#include <string_view>

namespace tavrin::ui {

struct GObjectUnref {
    void operator()(void* object) const;
};

template <typename T>
using GObjectPointer = std::unique_ptr<T, GObjectUnref>;

// Metrics free of hinting and glyph positions free of rounding, so that a text
// measures the same at every scale and is drawn where it was measured.
void configureTextContext(PangoContext* context);

// A layout setting the request's text: the font of its design and weight at
// its exact size, tabular digits when asked, wrapping at word boundaries (and
// inside a word too long for a line) and the ellipsis at the end.
GObjectPointer<PangoLayout> makeTextLayout(PangoContext* context, const TextRequest& request);

// A layout setting a symbol glyph in the symbol face; null when the face is
// missing.
GObjectPointer<PangoLayout> makeSymbolLayout(PangoContext* context, std::string_view glyph, double pointSize);

} // namespace tavrin::ui
