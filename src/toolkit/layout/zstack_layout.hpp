#pragma once

#include "toolkit/layout/layout_element.hpp"
#include "toolkit/views/alignment.hpp"

#include <vector>

namespace tavrin::ui {

// Proposes the same size to every child and answers the union of the children
// once aligned; later children are drawn in front.
class ZStackLayout final : public LayoutElement {
public:
    ZStackLayout(Alignment alignment, std::vector<LayoutElementPointer> children);

    PlacedNode place(const Rect& bounds, const ProposedSize& proposal) override;
    std::optional<double> leastLength(Axis axis) const override;

protected:
    Size measure(const ProposedSize& proposal) override;

private:
    Alignment m_alignment;
    std::vector<LayoutElementPointer> m_children;
};

} // namespace tavrin::ui
