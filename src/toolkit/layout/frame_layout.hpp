#pragma once

#include "toolkit/layout/layout_element.hpp"
#include "toolkit/views/alignment.hpp"
#include "toolkit/views/view.hpp"

#include <optional>

namespace tavrin::ui {

// A child of `size` aligned inside `bounds`.
Rect aligned(const Rect& bounds, Size size, Alignment alignment);

// Proposes the given dimensions (an absent one passes the proposal through)
// and answers exactly them whatever the child takes.
class FixedFrameLayout final : public LayoutElement {
public:
    FixedFrameLayout(std::optional<double> width, std::optional<double> height, Alignment alignment,
                     LayoutElementPointer child);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    std::optional<double> leastLength(Axis axis) const override;

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    ProposedSize childProposal(const ProposedSize& proposal) const;

    std::optional<double> m_width;
    std::optional<double> m_height;
    Alignment m_alignment;
    LayoutElementPointer m_child;
};

// Proposes the proposal, clamped to the limits, and answers in each limited
// dimension the larger of the proposal and the child's length, within the
// limits: with an unbounded maximum the frame fills what it is offered.
class FlexibleFrameLayout final : public LayoutElement {
public:
    FlexibleFrameLayout(FlexibleFrame limits, Alignment alignment, LayoutElementPointer child);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    std::optional<double> leastLength(Axis axis) const override;

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    ProposedSize childProposal(const ProposedSize& proposal) const;

    FlexibleFrame m_limits;
    Alignment m_alignment;
    LayoutElementPointer m_child;
};

} // namespace tavrin::ui
