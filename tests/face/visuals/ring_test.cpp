/*
 * Lays a Ring out in a square frame and reads its two circles back from the inspect JSON. The
 * first test pins the whole structure: padding, a stack, a faint full track and, drawn over it,
 * the arc for the fraction. The second relies on that drawing order to pick the arc out and checks
 * that fractions outside 0 to 1 reach the trim unchanged.
 */
#include "face/visuals/ring.hpp"

#include "inspected_view.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;

namespace {

const json accent = colorOf("#65A30D");
const json faintAccent = colorOf("#65A30D", 0.18);

} // namespace

TEST(Ring, draws_a_faint_track_and_an_arc_from_the_top_inside_the_given_frame)
{
    // Half of a stroke centred on its path lies outside it, so a width of 4 needs an inset of 2 on
    // every side. That leaves 40 - 2 * 2 = 36 for the circles.
    const json root = rootOf(ui::View(Ring{0.25, 4}).frame(40, 40), {40, 40});
    const json padding = childAt(root, {0});
    EXPECT_EQ(padding["type"], "padding");
    EXPECT_EQ(padding["insets"],
              json({{"top", 2}, {"leading", 2}, {"bottom", 2}, {"trailing", 2}}));
    const json stack = childAt(padding, {0});
    EXPECT_EQ(stack["type"], "zstack");
    EXPECT_EQ(stack["frame"], frameOf(2, 2, 36, 36))
        << "the strokes, centred on the circle, end at the frame";

    const json track = childAt(stack, {0});
    EXPECT_EQ(track["type"], "circle");
    EXPECT_EQ(track["trim"], json({0, 1}));
    EXPECT_EQ(track["rotation"], 0);
    EXPECT_EQ(track["stroke"]["color"], accent["color"]);
    EXPECT_EQ(track["stroke"]["opacity"], faintAccent["opacity"]);
    EXPECT_EQ(track["stroke"]["width"], 4);
    EXPECT_EQ(track["stroke"]["cap"], "butt");
    EXPECT_EQ(track["stroke"]["join"], "miter");
    EXPECT_EQ(track["stroke"]["miterLimit"], 10);
    EXPECT_EQ(track["stroke"]["dash"], json::array());

    const json arc = childAt(stack, {1});
    EXPECT_EQ(arc["trim"], json({0, 0.25}));
    EXPECT_EQ(arc["rotation"], -90)
        << "the trim starts at the rightmost point; turned, it starts at the top";
    EXPECT_EQ(arc["stroke"]["opacity"], 1);
    EXPECT_EQ(arc["stroke"]["cap"], "round");
    EXPECT_EQ(arc["frame"], track["frame"]);
}

TEST(Ring, passes_its_fraction_on_unclamped)
{
    // 1.5 and -0.5 are the cases a clamp would change, to 1 and 0.
    for (double fraction : {0.0, 1.0, 1.5, -0.5}) {
        // Nodes are collected depth first in drawing order, so index 1 is the arc and index 0 the
        // track.
        const json arc =
            nodesOfType(rootOf(ui::View(Ring{fraction, 2.5}).frame(16, 16), {16, 16}), "circle")[1];
        EXPECT_EQ(arc["trim"], json({0, fraction}));
    }
}
