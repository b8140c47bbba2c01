#pragma once

#include "toolkit/text/pango_text.hpp"

#include <pango/pango.h>

namespace tavrin::ui {

// A text set with Pango for drawing into pixels at one scale, kept from
// layout so that painting draws it without setting it again.
class ShapedText {
public:
    ShapedText(GObjectPointer<PangoLayout> layout, double scale)
        : m_layout(std::move(layout))
        , m_scale(scale)
    {
    }

    // Drawing reads the layout; nothing may set it again.
    PangoLayout* layout() const { return m_layout.get(); }
    // Device pixels per point its fonts were set for.
    double scale() const { return m_scale; }

private:
    GObjectPointer<PangoLayout> m_layout;
    double m_scale;
};

} // namespace tavrin::ui
