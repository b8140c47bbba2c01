/*
 * Lays children over one another in one shared space. measure and place offer each child the same
 * proposal, so a child is placed at the size that was counted in the union. Children are placed in
 * their given order, which decides what is in front.
 */
#include "toolkit/layout/zstack_layout.hpp"

#include "toolkit/layout/frame_layout.hpp"

#include <algorithm>

namespace tavrin::ui {

ZStackLayout::ZStackLayout(Alignment alignment, std::vector<LayoutElementPointer> children)
    : m_alignment(alignment)
    , m_children(std::move(children))
{
    // Reads the member, as the parameter has already been moved from.
    setFixedSize(allFixed(m_children));
}

Size ZStackLayout::measure(const ProposedSize& proposal)
{
    // Children aligned by one guide share it, so their union is as wide as the
    // widest and as high as the highest.
    Size size;
    for (auto& child : m_children) {
        const Size childSize = child->sizeThatFits(proposal);
        size.width = std::max(size.width, childSize.width);
        size.height = std::max(size.height, childSize.height);
    }
    return size;
}

std::optional<double> ZStackLayout::leastLength(Axis axis) const
{
    double widest = 0;
    for (const auto& child : m_children) {
        const auto length = child->leastLength(axis);
        // One child without a least length leaves the whole stack without one; an empty stack
        // answers 0.
        if (!length)
            return std::nullopt;
        widest = std::max(widest, *length);
    }
    return widest;
}

PlacedNode ZStackLayout::place(const Rect& bounds, const ProposedSize& proposal)
{
    PlacedNode node{PlacedZStack{m_alignment}, bounds, {}, {}, {}, {}};
    node.children.reserve(m_children.size());
    for (auto& child : m_children)
        node.children.push_back(
            child->place(aligned(bounds, child->sizeThatFits(proposal), m_alignment), proposal));
    return node;
}

} // namespace tavrin::ui
