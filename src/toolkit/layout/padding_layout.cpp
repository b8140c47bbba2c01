/*
 * Wraps one child in insets: they are taken off the proposal on the way down and added to the
 * child's size on the way up, so with 10 on each side a proposal of 100 offers 80, and a child
 * taking 30 makes the answer 50.
 */
#include "toolkit/layout/padding_layout.hpp"

namespace tavrin::ui {

PaddingLayout::PaddingLayout(EdgeInsets insets, LayoutElementPointer child)
    : m_insets(insets)
    , m_child(std::move(child))
{
    setFixedSize(m_child->hasFixedSize());
}

Size PaddingLayout::measure(const ProposedSize& proposal)
{
    const Size child = m_child->sizeThatFits(inset(proposal, m_insets));
    return {child.width + m_insets.leading + m_insets.trailing,
            child.height + m_insets.top + m_insets.bottom};
}

std::optional<double> PaddingLayout::leastLength(Axis axis) const
{
    const double insets = axis == Axis::horizontal ? m_insets.leading + m_insets.trailing
                                                   : m_insets.top + m_insets.bottom;
    // Offered none, the child is offered none too, unless negative insets widen the offer.
    const auto child = m_child->leastLength(axis);
    if (!child || insets < 0)
        return std::nullopt;
    return *child + insets;
}

PlacedNode PaddingLayout::place(const Rect& bounds, const ProposedSize& proposal)
{
    const auto offer = inset(proposal, m_insets);
    const Size child = m_child->sizeThatFits(offer);
    PlacedNode node{PlacedPadding{m_insets}, bounds, {}, {}, {}, {}};
    // The frame comes from the child's remembered size for this offer, not from bounds less the
    // insets, so larger bounds do not stretch the child.
    node.children.push_back(m_child->place(
        {bounds.x + m_insets.leading, bounds.y + m_insets.top, child.width, child.height}, offer));
    return node;
}

} // namespace tavrin::ui
