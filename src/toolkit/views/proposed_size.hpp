#pragma once

#include "toolkit/views/geometry.hpp"

#include <algorithm>
#include <limits>
#include <optional>

namespace tavrin::ui {

inline constexpr double infinity = std::numeric_limits<double>::infinity();

// What a parent offers a child, per dimension: a length, or unspecified
// (nullopt). Zero asks for the child's minimum, `infinity` for its maximum,
// unspecified for its ideal size.
struct ProposedSize {
    std::optional<double> width;
    std::optional<double> height;

    static constexpr ProposedSize unspecified() { return {}; }
    static constexpr ProposedSize zero() { return {0.0, 0.0}; }
    static constexpr ProposedSize infinite() { return {infinity, infinity}; }
    static constexpr ProposedSize exactly(Size size) { return {size.width, size.height}; }

    friend bool operator==(const ProposedSize&, const ProposedSize&) = default;
};

inline std::optional<double> along(Axis axis, const ProposedSize& proposal)
{
    return axis == Axis::horizontal ? proposal.width : proposal.height;
}

inline std::optional<double> across(Axis axis, const ProposedSize& proposal)
{
    return axis == Axis::horizontal ? proposal.height : proposal.width;
}

inline ProposedSize makeProposal(Axis axis, std::optional<double> alongLength,
                                 std::optional<double> acrossLength)
{
    return axis == Axis::horizontal ? ProposedSize{alongLength, acrossLength}
                                    : ProposedSize{acrossLength, alongLength};
}

// The proposal less the insets, never below zero; unspecified stays unspecified.
inline ProposedSize inset(const ProposedSize& proposal, const EdgeInsets& insets)
{
    auto shrink = [](std::optional<double> length, double by) -> std::optional<double> {
        if (!length)
            return std::nullopt;
        return std::max(0.0, *length - by);
    };
    return {shrink(proposal.width, insets.leading + insets.trailing),
            shrink(proposal.height, insets.top + insets.bottom)};
}

// Unspecified dimensions replaced by `fallback`'s, as shapes answer.
inline Size replacingUnspecified(const ProposedSize& proposal, Size fallback)
{
    return {proposal.width.value_or(fallback.width), proposal.height.value_or(fallback.height)};
}

} // namespace tavrin::ui
