#pragma once

#include "core/foundation/color.hpp"
#include "toolkit/layout/layout.hpp"

#include <cairo.h>

#include <memory>

namespace tavrin::bench {

// The primitives a laid-out frame is drawn with, flattened once: device-
// snapped rectangles and paths with their colours and stroke styles, and texts
// with their font, attributes and pen position. Replaying them with nothing
// but Cairo and Pango calls is the floor the toolkit's painter is held to.
class FrameRecording {
public:
    FrameRecording(const ui::LayoutResult& layout, Appearance appearance, double scale);
    ~FrameRecording();
    FrameRecording(const FrameRecording&) = delete;
    FrameRecording& operator=(const FrameRecording&) = delete;

    // Draws the primitives into a new image surface, which the caller destroys.
    cairo_surface_t* replay() const;

    int width() const;
    int height() const;

private:
    struct Steps;
    std::unique_ptr<Steps> m_steps;
};

} // namespace tavrin::bench
