/*
 * Draws progress as a faint full circle under a round-capped arc. A trimmed outline starts at the
 * rightmost point, so the arc is turned back a quarter turn: a `fraction` of 0.25 then runs from
 * the top to the right. Strokes are centred on the outline, hence the padding of half a line
 * width.
 */
#include "visuals/ring.hpp"

#include "platform/ui/shape.hpp"
#include "platform/ui/stacks.hpp"
#include "visuals/palette.hpp"

#include <numbers>

namespace tavrin {

namespace {

ui::StrokeStyle ringStroke(double lineWidth, ui::LineCap cap)
{
    return ui::StrokeStyle{lineWidth, cap, ui::LineJoin::miter, 10, {}, 0};
}

} // namespace

ui::View Ring::body() const
{
    using namespace ui;
    return ZStack(Alignment::center,
                  {
                      Circle().stroke(Palette::accent().opacity(0.18),
                                      ringStroke(lineWidth, LineCap::butt)),
                      Circle()
                          .trim(0, fraction)
                          .stroke(Palette::accent(), ringStroke(lineWidth, LineCap::round))
                          .rotationEffect(Angle::radians(-std::numbers::pi / 2)),
                  })
        .padding(lineWidth * 0.5);
}

} // namespace tavrin
