/*
 * Divides a stack's length among its children and places them one after the other. Both `measure`
 * and `place` go through `distribute`, which keeps one result for each proposal, so placing reuses
 * the offers and sizes that measuring settled. Without a proposed length the children take their
 * ideal sizes; with one, the least flexible child chooses first and spacers get what is left.
 */
#include "platform/ui/stack_layout.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tavrin::ui {
namespace {

// Lengths here may be infinite when a stack is asked for its maximum; what an
// infinite length leaves stays infinite.
double less(double remaining, double taken) { return std::isinf(remaining) ? remaining : remaining - taken; }

} // namespace

StackLayout::StackLayout(Axis axis, AxisAlignment alignment, double spacing,
                         std::vector<LayoutElementPointer> children)
    : m_axis(axis)
    , m_alignment(alignment)
    , m_spacing(spacing)
    , m_children(std::move(children))
{
}

double StackLayout::spacingTotal() const
{
    // Four children at spacing 8 have three gaps, 24 in all. The test for an empty stack keeps the
    // unsigned count from wrapping below zero.
    return m_children.empty() ? 0 : m_spacing * double(m_children.size() - 1);
}

const StackLayout::Distribution& StackLayout::distribute(const ProposedSize& proposal)
{
    for (const auto& distribution : m_distributions) {
        if (distribution.proposal == proposal)
            return distribution;
    }
    const auto length = along(m_axis, proposal);
    m_distributions.push_back(length ? distributeLength(proposal, *length) : distributeIdeal(proposal));
    return m_distributions.back();
}

StackLayout::Distribution StackLayout::distributeIdeal(const ProposedSize& proposal)
{
    const auto cross = across(m_axis, proposal);
    Distribution distribution{proposal, {}, {}};
    for (auto& child : m_children) {
        // With no length to fill, a spacer shrinks to its minimum.
        if (auto minLength = child->spacerMinLength()) {
            distribution.offers.push_back(makeProposal(m_axis, *minLength, cross));
            distribution.sizes.push_back(makeSize(m_axis, *minLength, 0));
        } else {
            distribution.offers.push_back(makeProposal(m_axis, std::nullopt, cross));
            distribution.sizes.push_back(child->sizeThatFits(distribution.offers.back()));
        }
    }
    return distribution;
}

StackLayout::Distribution StackLayout::distributeLength(const ProposedSize& proposal, double length)
{
    const auto cross = across(m_axis, proposal);
    const std::size_t count = m_children.size();
    Distribution distribution{proposal, std::vector<ProposedSize>(count), std::vector<Size>(count)};

    std::vector<std::size_t> sized;
    std::vector<std::size_t> spacers;
    // With length 100, spacing 10, a fixed child of 20, a text and a spacer of minimum 8, 80 is
    // left after the gaps and 72 after the spacer. The fixed child is offered 36 and takes 20; the
    // text is offered 52 and takes, say, 40. The spacer gets the remaining 12 and its own 8, and
    // the total is 100 again.
    double remaining = length - spacingTotal();
    for (std::size_t index = 0; index < count; ++index) {
        if (auto minLength = m_children[index]->spacerMinLength()) {
            spacers.push_back(index);
            remaining = less(remaining, *minLength);
        } else {
            sized.push_back(index);
        }
    }

    std::vector<double> flexibility(count, 0);
    for (auto index : sized) {
        auto& child = *m_children[index];
        const double most = along(m_axis, child.sizeThatFits(makeProposal(m_axis, infinity, cross)));
        const double least = along(m_axis, child.sizeThatFits(makeProposal(m_axis, 0.0, cross)));
        // The room between a child's largest and smallest length: a child of fixed length has 0.
        flexibility[index] = most - least;
    }
    // Rigid children go first so that what they decline is shared by those still to come. The sort
    // is stable, so equally flexible children choose in their order in the stack.
    std::stable_sort(sized.begin(), sized.end(),
                     [&](std::size_t left, std::size_t right) { return flexibility[left] < flexibility[right]; });

    std::size_t unsized = sized.size();
    for (auto index : sized) {
        // An even share among the children not yet sized. Fixed lengths and minimums may already
        // have used more than there is, and the offer then stops at 0.
        const double offer = std::max(0.0, remaining / double(unsized));
        distribution.offers[index] = makeProposal(m_axis, offer, cross);
        distribution.sizes[index] = m_children[index]->sizeThatFits(distribution.offers[index]);
        remaining = less(remaining, along(m_axis, distribution.sizes[index]));
        --unsized;
    }

    // The spacers' minimum lengths were set aside; they now share them and
    // whatever else is left, the ones with larger minimums served first so the
    // others split the rest evenly.
    double pool = remaining;
    for (auto index : spacers)
        pool += *m_children[index]->spacerMinLength();
    std::stable_sort(spacers.begin(), spacers.end(), [&](std::size_t left, std::size_t right) {
        return *m_children[left]->spacerMinLength() > *m_children[right]->spacerMinLength();
    });
    std::size_t unshared = spacers.size();
    for (auto index : spacers) {
        // A pool of 60 with minimums 40, 8 and 8 gives 40, then 10 and 10. With the small ones
        // first they would take 20 each, and the last would still need 40, 20 more than the pool
        // holds.
        const double spacerLength = std::max(*m_children[index]->spacerMinLength(), pool / double(unshared));
        distribution.offers[index] = makeProposal(m_axis, spacerLength, cross);
        // A thickness of 0 keeps a spacer from widening the stack.
        distribution.sizes[index] = makeSize(m_axis, spacerLength, 0);
        pool = less(pool, spacerLength);
        --unshared;
    }
    return distribution;
}

Size StackLayout::measure(const ProposedSize& proposal)
{
    const auto& distribution = distribute(proposal);
    // The sum may exceed the proposed length when the children do not fit; it is reported as it
    // is.
    double length = spacingTotal();
    double thickness = 0;
    for (const auto& size : distribution.sizes) {
        length += along(m_axis, size);
        thickness = std::max(thickness, across(m_axis, size));
    }
    return makeSize(m_axis, length, thickness);
}

// Pass the proposal the stack was measured with: the lengths come from it, while `bounds` supplies
// the origin and the room for alignment across the axis.
PlacedNode StackLayout::place(const Rect& bounds, const ProposedSize& proposal)
{
    const auto& distribution = distribute(proposal);
    PlacedNode node{PlacedStack{m_axis, m_alignment, m_spacing}, bounds, {}, {}, {}, {}};
    node.children.reserve(m_children.size());
    const double room = across(m_axis, Size{bounds.width, bounds.height});
    double cursor = 0;
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        const Size size = distribution.sizes[index];
        const double offset = alignedOffset(m_alignment, room, across(m_axis, size));
        const Rect frame = m_axis == Axis::horizontal
                               ? Rect{bounds.x + cursor, bounds.y + offset, size.width, size.height}
                               : Rect{bounds.x + offset, bounds.y + cursor, size.width, size.height};
        // The child gets the offer its size answered, so nested stacks find their stored
        // distribution too.
        node.children.push_back(m_children[index]->place(frame, distribution.offers[index]));
        cursor += along(m_axis, size) + m_spacing;
    }
    return node;
}

} // namespace tavrin::ui
