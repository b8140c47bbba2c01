#include "toolkit/layout/stack_layout.hpp"

#include <algorithm>
#include <cmath>

namespace tavrin::ui {
namespace {

// Lengths here may be infinite when a stack is asked for its maximum; what an
// infinite length leaves stays infinite.
double less(double remaining, double taken)
{
    return std::isinf(remaining) ? remaining : remaining - taken;
}

} // namespace

StackLayout::StackLayout(Axis axis, AxisAlignment alignment, double spacing,
                         std::vector<LayoutElementPointer> children)
    : m_axis(axis)
    , m_alignment(alignment)
    , m_spacing(spacing)
    , m_children(std::move(children))
{
    setFixedSize(allFixed(m_children));
}

double StackLayout::spacingTotal() const
{
    return m_children.empty() ? 0 : m_spacing * double(m_children.size() - 1);
}

void StackLayout::distribute(const ProposedSize& proposal)
{
    const std::size_t count = m_children.size();
    m_offers.assign(count, ProposedSize{});
    m_sizes.assign(count, Size{});
    const auto cross = across(m_axis, proposal);
    if (const auto length = along(m_axis, proposal)) {
        distributeLength(cross, *length);
        return;
    }
    for (std::size_t index = 0; index < count; ++index) {
        if (auto minLength = m_children[index]->spacerMinLength()) {
            m_offers[index] = makeProposal(m_axis, *minLength, cross);
            m_sizes[index] = makeSize(m_axis, *minLength, 0);
        } else {
            m_offers[index] = makeProposal(m_axis, std::nullopt, cross);
            m_sizes[index] = m_children[index]->sizeThatFits(m_offers[index]);
        }
    }
}

void StackLayout::distributeLength(std::optional<double> cross, double length)
{
    const std::size_t count = m_children.size();
    m_order.clear();
    m_flexibility.assign(count, 0);
    double remaining = length - spacingTotal();
    // Children of fixed size are the least flexible. With at most one other
    // child the order is settled without asking it about zero and infinity.
    std::size_t flexibleCount = 0;
    for (const auto& child : m_children)
        flexibleCount += !child->spacerMinLength() && !child->hasFixedSize();
    std::size_t sizedCount = 0;
    for (std::size_t index = 0; index < count; ++index) {
        auto& child = *m_children[index];
        if (auto minLength = child.spacerMinLength()) {
            remaining = less(remaining, *minLength);
            continue;
        }
        if (child.hasFixedSize()) {
            m_flexibility[index] = 0;
        } else if (flexibleCount == 1) {
            m_flexibility[index] = infinity;
        } else {
            const double most =
                along(m_axis, child.sizeThatFits(makeProposal(m_axis, infinity, cross)));
            auto least = child.leastLength(m_axis);
            if (!least)
                least = along(m_axis, child.sizeThatFits(makeProposal(m_axis, 0.0, cross)));
            m_flexibility[index] = most - *least;
        }
        // Insertion keeps equally flexible children in their order.
        auto position = m_order.end();
        while (position != m_order.begin() && m_flexibility[*(position - 1)] > m_flexibility[index])
            --position;
        m_order.insert(position, index);
        ++sizedCount;
    }

    std::size_t unsized = sizedCount;
    for (auto index : m_order) {
        const double offer = std::max(0.0, remaining / double(unsized));
        m_offers[index] = makeProposal(m_axis, offer, cross);
        m_sizes[index] = m_children[index]->sizeThatFits(m_offers[index]);
        remaining = less(remaining, along(m_axis, m_sizes[index]));
        --unsized;
    }

    // The spacers' minimum lengths were set aside; they now share them and
    // whatever else is left, the ones with larger minimums served first so the
    // others split the rest evenly.
    m_order.clear();
    double pool = remaining;
    for (std::size_t index = 0; index < count; ++index) {
        if (auto minLength = m_children[index]->spacerMinLength()) {
            pool += *minLength;
            auto position = m_order.end();
            while (position != m_order.begin() &&
                   *m_children[*(position - 1)]->spacerMinLength() < *minLength)
                --position;
            m_order.insert(position, index);
        }
    }
    std::size_t unshared = m_order.size();
    for (auto index : m_order) {
        const double spacerLength =
            std::max(*m_children[index]->spacerMinLength(), pool / double(unshared));
        m_offers[index] = makeProposal(m_axis, spacerLength, cross);
        m_sizes[index] = makeSize(m_axis, spacerLength, 0);
        pool = less(pool, spacerLength);
        --unshared;
    }
}

std::optional<double> StackLayout::leastLength(Axis axis) const
{
    // Offered nothing along its axis, every child is offered nothing and each
    // spacer keeps its minimum; across it, each child is offered nothing and
    // spacers take nothing. Negative spacing or minimums would leave length
    // to share, so those are measured.
    if (m_spacing < 0)
        return std::nullopt;
    double length = axis == m_axis ? spacingTotal() : 0;
    for (const auto& child : m_children) {
        if (auto minLength = child->spacerMinLength()) {
            if (*minLength < 0)
                return std::nullopt;
            if (axis == m_axis)
                length += *minLength;
            continue;
        }
        const auto childLength = child->leastLength(axis);
        if (!childLength)
            return std::nullopt;
        length = axis == m_axis ? length + *childLength : std::max(length, *childLength);
    }
    return length;
}

Size StackLayout::measure(const ProposedSize& proposal)
{
    distribute(proposal);
    double length = spacingTotal();
    double thickness = 0;
    for (const auto& size : m_sizes) {
        length += along(m_axis, size);
        thickness = std::max(thickness, across(m_axis, size));
    }
    return makeSize(m_axis, length, thickness);
}

PlacedNode StackLayout::place(const Rect& bounds, const ProposedSize& proposal)
{
    distribute(proposal);
    PlacedNode node{PlacedStack{m_axis, m_alignment, m_spacing}, bounds, {}, {}, {}, {}};
    node.children.reserve(m_children.size());
    const double room = across(m_axis, Size{bounds.width, bounds.height});
    double cursor = 0;
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        // Children place their own children, which may ask this stack's
        // children again but never this stack: the buffers stay as set.
        const Size size = m_sizes[index];
        const double offset = alignedOffset(m_alignment, room, across(m_axis, size));
        const Rect frame =
            m_axis == Axis::horizontal
                ? Rect{bounds.x + cursor, bounds.y + offset, size.width, size.height}
                : Rect{bounds.x + offset, bounds.y + cursor, size.width, size.height};
        node.children.push_back(m_children[index]->place(frame, m_offers[index]));
        cursor += along(m_axis, size) + m_spacing;
    }
    return node;
}

} // namespace tavrin::ui
