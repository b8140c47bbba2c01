/*
 * Draws a progress ring as a faint full track under an arc of the same width, and supplies the
 * stroke style that other circles share.
 */
#include "face/visuals/ring.hpp"

#include "core/palette/palette.hpp"
#include "toolkit/views/shape.hpp"
#include "toolkit/views/stacks.hpp"

#include <numbers>

namespace tavrin {

ui::StrokeStyle ringStroke(double lineWidth, ui::LineCap cap)
{
    ui::StrokeStyle style;
    style.lineWidth = lineWidth;
    style.lineCap = cap;
    return style;
}

ui::View Ring::body() const
{
    using namespace ui;
    // Half of a stroke lies outside its path, hence the padding of half the width. The quarter
    // turn back starts the arc at the top, so 0.25 ends at three o'clock.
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
