#pragma once

#include "platform/ui/alignment.hpp"
#include "platform/ui/layout_element.hpp"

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
    StackLayout(Axis axis, AxisAlignment alignment, double spacing, std::vector<LayoutElementPointer> children);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    // Each child's proposal and answer for one proposal to the stack.
    struct Distribution {
        ProposedSize proposal;
        std::vector<ProposedSize> offers;
        std::vector<Size> sizes;
    };

    const Distribution& distribute(const ProposedSize& proposal);
    Distribution distributeIdeal(const ProposedSize& proposal);
    Distribution distributeLength(const ProposedSize& proposal, double length);
    double spacingTotal() const;

    Axis m_axis;
    AxisAlignment m_alignment;
    double m_spacing;
    std::vector<LayoutElementPointer> m_children;
    std::vector<Distribution> m_distributions;
};

} // namespace tavrin::ui
