#pragma once

#include "toolkit/views/shape.hpp"
#include "toolkit/views/view.hpp"

namespace tavrin {

// A faint full circle with an arc over `fraction` of it, from the top,
// clockwise; both strokes stay inside the frame the caller gives.
struct Ring {
    double fraction = 0;  // 0...1 from callers; not clamped here
    double lineWidth = 1; // points, of both strokes

    ui::View body() const;
};

// A ring's stroke: `lineWidth` points wide with the given ends, and the
// toolkit's defaults otherwise.
ui::StrokeStyle ringStroke(double lineWidth, ui::LineCap cap);

} // namespace tavrin
