#pragma once

#include "toolkit/layout/placed_node.hpp"
#include "toolkit/views/geometry.hpp"
#include "toolkit/views/proposed_size.hpp"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin::ui {

// One view during layout, with its environment applied: it answers proposals
// with sizes, then places itself (and its children) in the bounds its parent
// gives it for the proposal it was sized with.
class LayoutElement {
public:
    virtual ~LayoutElement() = default;

    // Remembers its answers: stacks ask each child about the same proposals
    // several times, and asking again would repeat whole subtrees.
    Size sizeThatFits(const ProposedSize& proposal);

    virtual PlacedNode place(const Rect& bounds, const ProposedSize& proposal) = 0;

    // Set for a spacer, whose length its stack decides.
    virtual std::optional<double> spacerMinLength() const { return std::nullopt; }

    // Its length along `axis` when offered none there, where that is known
    // without measuring: stacks ask every child, and setting a text at no
    // width only to learn that it takes none costs more than the rest of
    // its layout.
    virtual std::optional<double> leastLength(Axis) const { return std::nullopt; }

    // The same answer to every proposal, as a fixed frame or a symbol gives;
    // such an element is measured once and is never flexible.
    bool hasFixedSize() const { return m_fixedSize; }

protected:
    virtual Size measure(const ProposedSize& proposal) = 0;

    void setFixedSize(bool fixed) { m_fixedSize = fixed; }

    static bool allFixed(const std::vector<std::unique_ptr<LayoutElement>>& elements)
    {
        for (const auto& element : elements) {
            if (!element->hasFixedSize())
                return false;
        }
        return true;
    }

private:
    std::vector<std::pair<ProposedSize, Size>> m_answers;
    bool m_fixedSize = false;
};

using LayoutElementPointer = std::unique_ptr<LayoutElement>;

} // namespace tavrin::ui
