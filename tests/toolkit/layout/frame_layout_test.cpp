/*
 * Each test hands a table of cases to one checker, which lays a view out for a proposal, places it
 * at the origin and compares two rectangles: the outer node's frame and that of its single child.
 * The tables cover fixed frames, frames with unbounded maxima, and padding. Text sizes come from
 * the fixture's fixed measurer, so the expected numbers can be worked out by hand.
 */
#include "layout_fixture.hpp"

#include "toolkit/layout/frame_layout.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrin;
using namespace tavrin::ui;
using namespace layout_fixture;

namespace {

struct FrameCase {
    std::string name;
    View view;
    ProposedSize proposal;
    Rect frame;
    Rect child;
};

// Runs the cases in order, tagging failures with the case name. The function returns void because
// a fatal gtest assertion returns from it; a wrong child count therefore also ends the remaining
// cases of the table.
void checkFrames(const std::vector<FrameCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto node = placed(c.view, c.proposal);
        expectFrame(node.frame, c.frame);
        // Must stay fatal, since the next line indexes the first child.
        ASSERT_EQ(node.children.size(), 1u);
        expectFrame(node.children[0].frame, c.child);
    }
}

// The order is minimum width, maximum width, minimum height, maximum height: no minima, and maxima
// without bound.
const FlexibleFrame fill{std::nullopt, infinity, std::nullopt, infinity};

} // namespace

TEST(FixedFrameLayout, answers_its_dimensions_whatever_the_child_takes_and_aligns_the_child)
{
    // Centring halves the difference on each axis: (30 - 10) / 2 = 10 and (20 - 6) / 2 = 7. A
    // child wider than the frame gives a negative offset, (30 - 40) / 2 = -5, so it sticks out 5
    // points on both sides.
    checkFrames({
        {"smaller child centred",
         block(10, 6).frame(30, 20),
         {100.0, 100.0},
         {0, 0, 30, 20},
         {10, 7, 10, 6}},
        {"larger child overhangs evenly",
         block(40, 6).frame(30, 20),
         {100.0, 100.0},
         {0, 0, 30, 20},
         {-5, 7, 40, 6}},
        {"top leading",
         block(10, 6).frame(30, 20, Alignment::topLeading),
         {100.0, 100.0},
         {0, 0, 30, 20},
         {0, 0, 10, 6}},
        {"bottom trailing",
         block(10, 6).frame(30, 20, Alignment::bottomTrailing),
         {100.0, 100.0},
         {0, 0, 30, 20},
         {20, 14, 10, 6}},
        {"the given width is proposed to a shape",
         View(Color::srgb(0)).frame(30, std::nullopt),
         {100.0, 50.0},
         {0, 0, 30, 50},
         {0, 0, 30, 50}},
        {"an absent height is the child's",
         block(10, 6).frame(30, std::nullopt, Alignment::leading),
         {100.0, 100.0},
         {0, 0, 30, 6},
         {0, 0, 10, 6}},
    });
}

TEST(FlexibleFrameLayout, fills_what_it_is_offered_with_unbounded_maxima)
{
    // In the last case a 10-point character is 5 points wide, so 20 points hold four of the eight
    // characters, and two lines of 12.5 make the height of 25.
    checkFrames({
        {"takes the proposal",
         block(10, 6).frame(fill),
         {100.0, 50.0},
         {0, 0, 100, 50},
         {45, 22, 10, 6}},
        {"aligned top leading",
         block(10, 6).frame(fill, Alignment::topLeading),
         {100.0, 50.0},
         {0, 0, 100, 50},
         {0, 0, 10, 6}},
        {"a larger child is kept",
         block(120, 6).frame(fill, Alignment::topLeading),
         {100.0, 50.0},
         {0, 0, 120, 50},
         {0, 0, 120, 6}},
        {"an unspecified proposal gives the child's size",
         block(10, 6).frame(fill),
         ProposedSize::unspecified(),
         {0, 0, 10, 6},
         {0, 0, 10, 6}},
        {"only the limited dimension fills",
         block(10, 6).frame(FlexibleFrame{std::nullopt, infinity, std::nullopt, std::nullopt}),
         {100.0, 50.0},
         {0, 0, 100, 6},
         {45, 0, 10, 6}},
        {"the proposal reaches the child",
         Text("abcdefgh").font(Font::system(10)).frame(fill, Alignment::topLeading),
         {20.0, 50.0},
         {0, 0, 20, 50},
         {0, 0, 20, 25}},
    });
}

TEST(PaddingLayout, proposes_less_the_insets_and_answers_the_child_plus_the_insets)
{
    // Insets are given as top, leading, bottom, trailing: {1, 2, 3, 4} moves the child to (2, 1)
    // and adds 2 + 4 to its width and 1 + 3 to its height. A width of 8 less 20 of padding is
    // proposed as 0, yet the answer is still 20 wide.
    checkFrames({
        {"equal insets",
         View(Color::srgb(0)).padding(14),
         {364.0, 170.0},
         {0, 0, 364, 170},
         {14, 14, 336, 142}},
        {"edge insets",
         block(10, 10).padding(EdgeInsets{1, 2, 3, 4}),
         {100.0, 100.0},
         {0, 0, 16, 14},
         {2, 1, 10, 10}},
        {"never proposes below zero",
         View(Color::srgb(0)).padding(10),
         {8.0, 30.0},
         {0, 0, 20, 30},
         {10, 10, 0, 10}},
        {"unspecified stays unspecified",
         View(Color::srgb(0)).padding(5),
         ProposedSize::unspecified(),
         {0, 0, 20, 20},
         {5, 5, 10, 10}},
    });
}
