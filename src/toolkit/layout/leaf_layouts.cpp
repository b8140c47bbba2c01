/*
 * Elements without children, which turn a proposal straight into a size and leave a placed node
 * holding the bounds and what is needed to draw them. Shapes, colours, spacers and dividers follow
 * the proposal; images and empty elements ignore it and mark themselves as fixed, so the first
 * remembered answer serves for later proposals. Each leastLength must agree with what measure
 * gives along that axis for an offer of zero, because a stack uses it in place of measuring.
 */
#include "toolkit/layout/leaf_layouts.hpp"

#include "core/symbols/system_symbols.hpp"
#include "toolkit/views/spacer.hpp"

#include <algorithm>

namespace tavrin::ui {
namespace {

// Material Icons draws a glyph within 20 of its 24 units; setting it at 1.2
// times the font size makes that live area as large as the font size, about
// the size the platform's symbols have at the same font.
constexpr double symbolPointSizeFactor = 1.2;

constexpr double dividerThickness = 1;

Size proposedOrDefault(const ProposedSize& proposal)
{
    return replacingUnspecified(proposal, {unspecifiedShapeLength, unspecifiedShapeLength});
}

} // namespace

ShapeLayout::ShapeLayout(PlacedShape shape)
    : m_shape(std::move(shape))
{
}

Size ShapeLayout::measure(const ProposedSize& proposal)
{
    return proposedOrDefault(proposal);
}

std::optional<double> ShapeLayout::leastLength(Axis) const
{
    return 0;
}

PlacedNode ShapeLayout::place(const Rect& bounds, const ProposedSize&)
{
    return PlacedNode{m_shape, bounds, {}, {}, {}, {}};
}

ColorLayout::ColorLayout(Color color)
    : m_color(color)
{
}

Size ColorLayout::measure(const ProposedSize& proposal)
{
    return proposedOrDefault(proposal);
}

std::optional<double> ColorLayout::leastLength(Axis) const
{
    return 0;
}

PlacedNode ColorLayout::place(const Rect& bounds, const ProposedSize&)
{
    return PlacedNode{PlacedColor{m_color}, bounds, {}, {}, {}, {}};
}

SpacerLayout::SpacerLayout(double minLength)
    : m_minLength(minLength)
{
}

Size SpacerLayout::measure(const ProposedSize& proposal)
{
    // With a minimum of 8, an offer of 5 gives 8, 30 gives 30 and none gives 8, in both
    // dimensions. A StackLayout does not ask this; it reads spacerMinLength and shares out the
    // length itself.
    return {std::max(m_minLength, proposal.width.value_or(m_minLength)),
            std::max(m_minLength, proposal.height.value_or(m_minLength))};
}

std::optional<double> SpacerLayout::leastLength(Axis) const
{
    // An offer of zero beats a negative minimum: -4 gives 0, as measuring would.
    return std::max(m_minLength, 0.0);
}

PlacedNode SpacerLayout::place(const Rect& bounds, const ProposedSize&)
{
    return PlacedNode{PlacedSpacer{m_minLength}, bounds, {}, {}, {}, {}};
}

DividerLayout::DividerLayout(std::optional<Axis> stackAxis)
    : m_stackAxis(stackAxis.value_or(Axis::vertical))
{
}

Size DividerLayout::measure(const ProposedSize& proposal)
{
    // With no length proposed across the stack the line is 0 long, so it adds nothing to the
    // thickness of a stack that sizes itself to its children.
    const double length = across(m_stackAxis, proposal).value_or(0);
    return makeSize(m_stackAxis, dividerThickness, length);
}

std::optional<double> DividerLayout::leastLength(Axis axis) const
{
    return axis == m_stackAxis ? dividerThickness : 0;
}

PlacedNode DividerLayout::place(const Rect& bounds, const ProposedSize&)
{
    return PlacedNode{PlacedDivider{separatorColor}, bounds, {}, {}, {}, {}};
}

ImageLayout::ImageLayout(const TextMeasurer& measurer, std::string symbol,
                         const Environment& environment)
{
    // The glyph is looked up before the name is moved into m_image, after which symbol can no
    // longer be relied on.
    m_image.glyph = materialIconText(symbol);
    m_image.symbol = std::move(symbol);
    m_image.font = environment.font;
    m_image.color = environment.foregroundStyle;
    m_image.glyphSize = environment.font.size * symbolPointSizeFactor;
    // A name without a glyph leaves m_size at its default and shaped unset.
    if (m_image.glyph) {
        m_size = measurer.measureSymbol(*m_image.glyph, m_image.glyphSize);
        m_image.shaped = measurer.shapedSymbol(*m_image.glyph, m_image.glyphSize);
    }
    setFixedSize(true);
}

Size ImageLayout::measure(const ProposedSize&)
{
    return m_size;
}

std::optional<double> ImageLayout::leastLength(Axis axis) const
{
    return along(axis, m_size);
}

PlacedNode ImageLayout::place(const Rect& bounds, const ProposedSize&)
{
    return PlacedNode{m_image, bounds, {}, {}, {}, {}};
}

EmptyLayout::EmptyLayout()
{
    setFixedSize(true);
}

Size EmptyLayout::measure(const ProposedSize&)
{
    return {};
}

std::optional<double> EmptyLayout::leastLength(Axis) const
{
    return 0;
}

PlacedNode EmptyLayout::place(const Rect& bounds, const ProposedSize&)
{
    return PlacedNode{PlacedEmpty{}, bounds, {}, {}, {}, {}};
}

} // namespace tavrin::ui
