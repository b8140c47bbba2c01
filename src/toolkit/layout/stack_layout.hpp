#pragma once

#include "toolkit/layout/layout_element.hpp"
#include "toolkit/views/alignment.hpp"

#include <vector>

namespace tavrin::ui {

// The one stack layout, along either axis; HStack and VStack are its faces.
//
// Along the axis it sets the spacing aside, then the spacers' minimum
// lengths, and offers the other children their share of what is left, from the
// least flexible child (the smallest difference between its answers to zero
// and to infinity) to the most, equal ones in order. The spacers share what
// remains, each at least its minimum. Across the axis every child gets the
// stack's proposal and is aligned by the stack's alignment.
class StackLayout final : public LayoutElement {
public:
    StackLayout(Axis axis, AxisAlignment alignment, double spacing,
                std::vector<LayoutElementPointer> children);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    std::optional<double> leastLength(Axis axis) const override;

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    // Sets each child's proposal and answer for one proposal to the stack in
    // m_offers and m_sizes. Stacks are asked about many proposals, so the
    // buffers are kept from one call to the next rather than allocated anew;
    // an element is never its own descendant, so no call reenters them.
    void distribute(const ProposedSize& proposal);
    void distributeLength(std::optional<double> cross, double length);
    double spacingTotal() const;

    Axis m_axis;
    AxisAlignment m_alignment;
    double m_spacing;
    std::vector<LayoutElementPointer> m_children;
    std::vector<ProposedSize> m_offers;
    std::vector<Size> m_sizes;
    std::vector<std::size_t> m_order;
    std::vector<double> m_flexibility;
};

} // namespace tavrin::ui
