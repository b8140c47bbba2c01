#pragma once

#include "toolkit/layout/layout_element.hpp"

namespace tavrin::ui {

// Proposes the proposal less the insets (never below zero), answers the
// child's size plus the insets and places the child inset.
class PaddingLayout final : public LayoutElement {
public:
    PaddingLayout(EdgeInsets insets, LayoutElementPointer child);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    std::optional<double> leastLength(Axis axis) const override;

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    EdgeInsets m_insets;
    LayoutElementPointer m_child;
};

} // namespace tavrin::ui
