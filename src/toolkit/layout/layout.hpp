#pragma once

#include "core/foundation/color.hpp"
#include "core/widgetkit/widget_family.hpp"
#include "toolkit/layout/placed_node.hpp"
#include "toolkit/text/text_measurer.hpp"
#include "toolkit/views/environment.hpp"
#include "toolkit/views/geometry.hpp"
#include "toolkit/views/view.hpp"

#include <optional>
#include <string>

namespace tavrin::ui {

// A widget laid out: every view's frame, ready to be painted, inspected and hit.
struct LayoutResult {
    WidgetFamily family = WidgetFamily::systemSmall;
    Size size;
    PlacedNode root;
    // The colour filling the whole widget behind the content.
    std::optional<Color> containerBackground;
    // Opened by a click outside every button.
    std::optional<std::string> widgetURL;
};

// The host's pass: the whole size is proposed to the root view, which is
// centred in it. The environment's widget family is the result's family.
LayoutResult layout(const View& root, Size size, const Environment& environment,
                    const TextMeasurer& measurer);

// The same with the default environment for the family and text set in the
// real fonts as painting into pixels at `drawingScale` sets them, so that a
// painter at that scale draws them without setting them again.
LayoutResult layout(const View& root, WidgetFamily family, Size size, double drawingScale = 1);

} // namespace tavrin::ui
