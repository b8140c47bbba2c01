#pragma once

#include "toolkit/layout/element_tree.hpp"
#include "toolkit/layout/layout.hpp"
#include "toolkit/layout/placed_node.hpp"
#include "toolkit/text/fixed_text_measurer.hpp"
#include "toolkit/views/view.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <ostream>

namespace tavrin::ui {

inline std::ostream& operator<<(std::ostream& out, const Rect& rect)
{
    return out << "{" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height
               << "}";
}

inline std::ostream& operator<<(std::ostream& out, const Size& size)
{
    return out << "{" << size.width << ", " << size.height << "}";
}

} // namespace tavrin::ui

namespace layout_fixture {

using namespace tavrin;
using namespace tavrin::ui;

// Lays a view out for one proposal and places it at the origin, with the
// fixed measurer: a character is half the font size wide, a line 1.25 times
// its size high.
inline PlacedNode placed(const View& view, ProposedSize proposal, Environment environment = {})
{
    static const FixedTextMeasurer measurer;
    WidgetValues values;
    auto element = makeElement(view, environment, measurer, values);
    const Size size = element->sizeThatFits(proposal);
    return element->place({0, 0, size.width, size.height}, proposal);
}

inline PlacedNode placed(const View& view, Size size, Environment environment = {})
{
    return placed(view, ProposedSize::exactly(size), environment);
}

// The node reached by following child indices from `node`.
inline const PlacedNode& at(const PlacedNode& node, std::initializer_list<std::size_t> path)
{
    const PlacedNode* current = &node;
    for (auto index : path) {
        if (index >= current->children.size()) {
            ADD_FAILURE() << "no child " << index;
            return node;
        }
        current = &current->children[index];
    }
    return *current;
}

inline void expectFrame(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << actual << " vs " << expected;
    EXPECT_NEAR(actual.width, expected.width, 1e-9) << actual << " vs " << expected;
    EXPECT_NEAR(actual.height, expected.height, 1e-9) << actual << " vs " << expected;
}

// A block of fixed size, as a coloured view in a fixed frame.
inline View block(double width, double height)
{
    return View(Color::srgb(0x808080)).frame(width, height);
}

} // namespace layout_fixture
