/*
 * Sizes and places a single child inside a frame, with either exact dimensions or lower and upper
 * limits. In both layouts one helper turns the frame's proposal into the child's offer, and
 * measuring and placing both go through it. Placing therefore asks the child about the same offer
 * it was sized with, for which the child has remembered its answer, and aligns that size within
 * the bounds. The caller must hand place the proposal it used for sizing, since the offer is
 * derived from that and not from the bounds.
 */
#include "toolkit/layout/frame_layout.hpp"

#include <algorithm>

namespace tavrin::ui {
namespace {

// An unspecified length stays unspecified, whatever the limits. The minimum is applied last and so
// wins over a smaller maximum: 50 with minimum 80 and maximum 60 becomes 60, then 80.
std::optional<double> clamped(std::optional<double> length, std::optional<double> minimum,
                              std::optional<double> maximum)
{
    if (!length)
        return std::nullopt;
    double value = *length;
    if (maximum)
        value = std::min(value, *maximum);
    if (minimum)
        value = std::max(value, *minimum);
    return value;
}

// The proposal counts only where there is a maximum: child 40, proposed 100 and maximum 60 give
// 60, and an infinite maximum gives 100. With a minimum of 50 alone the result is 50, however much
// was proposed.
double flexibleLength(std::optional<double> proposed, double child, std::optional<double> minimum,
                      std::optional<double> maximum)
{
    if (!minimum && !maximum)
        return child;
    double length = child;
    if (maximum)
        length = std::min(*maximum, std::max(child, proposed.value_or(child)));
    if (minimum)
        length = std::max(*minimum, length);
    return length;
}

} // namespace

Rect aligned(const Rect& bounds, Size size, Alignment alignment)
{
    return {bounds.x + alignedOffset(axisAlignment(alignment.horizontal), bounds.width, size.width),
            bounds.y + alignedOffset(axisAlignment(alignment.vertical), bounds.height, size.height),
            size.width, size.height};
}

FixedFrameLayout::FixedFrameLayout(std::optional<double> width, std::optional<double> height,
                                   Alignment alignment, LayoutElementPointer child)
    : m_width(width)
    , m_height(height)
    , m_alignment(alignment)
    , m_child(std::move(child))
{
    // A dimension is constant if it is given or if the child's own size is. This reads m_child
    // because the parameter has already been moved from.
    setFixedSize((m_width || m_child->hasFixedSize()) && (m_height || m_child->hasFixedSize()));
}

ProposedSize FixedFrameLayout::childProposal(const ProposedSize& proposal) const
{
    return {m_width ? m_width : proposal.width, m_height ? m_height : proposal.height};
}

Size FixedFrameLayout::measure(const ProposedSize& proposal)
{
    const Size child = m_child->sizeThatFits(childProposal(proposal));
    return {m_width.value_or(child.width), m_height.value_or(child.height)};
}

std::optional<double> FixedFrameLayout::leastLength(Axis axis) const
{
    if (const auto given = axis == Axis::horizontal ? m_width : m_height)
        return given;
    return m_child->leastLength(axis);
}

PlacedNode FixedFrameLayout::place(const Rect& bounds, const ProposedSize& proposal)
{
    const auto offer = childProposal(proposal);
    PlacedNode node{PlacedFixedFrame{m_width, m_height, m_alignment}, bounds, {}, {}, {}, {}};
    node.children.push_back(
        m_child->place(aligned(bounds, m_child->sizeThatFits(offer), m_alignment), offer));
    return node;
}

FlexibleFrameLayout::FlexibleFrameLayout(FlexibleFrame limits, Alignment alignment,
                                         LayoutElementPointer child)
    : m_limits(limits)
    , m_alignment(alignment)
    , m_child(std::move(child))
{
}

ProposedSize FlexibleFrameLayout::childProposal(const ProposedSize& proposal) const
{
    return {clamped(proposal.width, m_limits.minWidth, m_limits.maxWidth),
            clamped(proposal.height, m_limits.minHeight, m_limits.maxHeight)};
}

Size FlexibleFrameLayout::measure(const ProposedSize& proposal)
{
    const Size child = m_child->sizeThatFits(childProposal(proposal));
    return {flexibleLength(proposal.width, child.width, m_limits.minWidth, m_limits.maxWidth),
            flexibleLength(proposal.height, child.height, m_limits.minHeight, m_limits.maxHeight)};
}

std::optional<double> FlexibleFrameLayout::leastLength(Axis axis) const
{
    const auto minimum = axis == Axis::horizontal ? m_limits.minWidth : m_limits.minHeight;
    const auto maximum = axis == Axis::horizontal ? m_limits.maxWidth : m_limits.maxHeight;
    // Only where no limit changes the child's offer of nothing.
    if (minimum || (maximum && *maximum < 0))
        return std::nullopt;
    const auto child = m_child->leastLength(axis);
    if (!child)
        return std::nullopt;
    // The minimum is unset here, so only the maximum acts: child 30 with maximum 20 gives 20, with
    // maximum 50 it stays 30.
    return flexibleLength(0.0, *child, minimum, maximum);
}

PlacedNode FlexibleFrameLayout::place(const Rect& bounds, const ProposedSize& proposal)
{
    const auto offer = childProposal(proposal);
    PlacedNode node{PlacedFlexibleFrame{m_limits, m_alignment}, bounds, {}, {}, {}, {}};
    node.children.push_back(
        m_child->place(aligned(bounds, m_child->sizeThatFits(offer), m_alignment), offer));
    return node;
}

} // namespace tavrin::ui
