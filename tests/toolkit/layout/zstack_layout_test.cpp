/*
 * Overlaid children are laid out for an exact size, and their frames are compared with ones worked
 * out by hand.
 */
#include "layout_fixture.hpp"

#include "toolkit/views/stacks.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::ui;
using namespace layout_fixture;

TEST(ZStackLayout, answers_the_union_of_its_aligned_children)
{
    // The widest child gives 30 and the tallest gives 20, so neither child alone has the stack's
    // size. Centring then moves the first down by (20 - 10) / 2 = 5 and the second right by (30 -
    // 10) / 2 = 10.
    const auto centred = placed(ZStack({block(30, 10), block(10, 20)}), Size{100, 100});
    expectFrame(centred.frame, {0, 0, 30, 20});
    expectFrame(at(centred, {0}).frame, {0, 5, 30, 10});
    expectFrame(at(centred, {1}).frame, {10, 0, 10, 20});

    const auto topLeading =
        placed(ZStack(Alignment::topLeading, {block(30, 10), block(10, 20)}), Size{100, 100});
    expectFrame(at(topLeading, {0}).frame, {0, 0, 30, 10});
    expectFrame(at(topLeading, {1}).frame, {0, 0, 10, 20});
}

TEST(ZStackLayout, proposes_the_same_size_to_every_child)
{
    // The colour fills whatever it is offered, so its frame shows the proposal arriving
    // undiminished.
    const auto node = placed(ZStack({View(Color::srgb(0)), block(10, 10)}), Size{50, 40});
    expectFrame(node.frame, {0, 0, 50, 40});
    expectFrame(at(node, {0}).frame, {0, 0, 50, 40});
    expectFrame(at(node, {1}).frame, {20, 15, 10, 10});
}
