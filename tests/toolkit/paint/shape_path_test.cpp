/*
 * Outlines are built as cairo paths and probed with single points, without painting anything. The
 * fixture owns a tiny surface and a context, and its two queries ask whether a point lies inside
 * the filled outline or on a thin stroke along it. The tests use them on rounded rectangles,
 * circles and trims, with points chosen just inside or outside the expected edge.
 */
#include "toolkit/paint/shape_path.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tavrin;
using namespace tavrin::ui;

namespace {

class ShapePath : public ::testing::Test {
protected:
    // One pixel is enough, because cairo's fill and stroke queries work on the path's geometry and
    // take no account of the surface's size.
    ShapePath()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), cairo_surface_destroy)
        , m_context(cairo_create(m_surface.get()), cairo_destroy)
    {
    }

    // A positive inset shrinks the outline on all sides before the test.
    bool inside(const Shape& shape, const Rect& frame, Point point, double inset = 0)
    {
        // The context is shared by all queries of a test, so the previous outline must be dropped
        // or its area would count too.
        cairo_new_path(m_context.get());
        setShapePath(m_context.get(), shape, frame, inset);
        return cairo_in_fill(m_context.get(), point.x, point.y);
    }

    bool onStroke(const Shape& shape, const Rect& frame, Point point)
    {
        cairo_new_path(m_context.get());
        setShapePath(m_context.get(), shape, frame, 0);
        // One unit wide, so a point counts when it lies within half a unit of the outline.
        cairo_set_line_width(m_context.get(), 1);
        return cairo_in_stroke(m_context.get(), point.x, point.y);
    }

private:
    // Declared before the context, because members are initialised in this order and the context
    // is created from the surface.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> m_surface;
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> m_context;
};

const Rect square{0, 0, 60, 60};

} // namespace

TEST_F(ShapePath, a_continuous_corner_eases_in_earlier_and_is_not_a_quarter_circle)
{
    const RoundedRectangle continuous(10, RoundedCornerStyle::continuous);
    const RoundedRectangle circular(10, RoundedCornerStyle::circular);
    // 12 points from the corner a circular corner has reached the straight
    // edge; the continuous one is still leaving it.
    EXPECT_TRUE(inside(circular, square, {12, 0.01}));
    EXPECT_FALSE(inside(continuous, square, {12, 0.01}));
    // Where a quarter circle lies 0.195 below the edge, the continuous corner
    // lies 0.366 below it.
    EXPECT_TRUE(inside(circular, square, {8.035, 0.28}));
    EXPECT_FALSE(inside(continuous, square, {8.035, 0.28}));
    // Both pass the diagonal at the same place and are symmetric about it.
    for (const auto& shape : {continuous, circular}) {
        // A corner of radius 10 crosses the diagonal at 10 - 10 / √2, about 2.93 on both axes,
        // which lies between the two probes.
        EXPECT_TRUE(inside(shape, square, {3.05, 3.05}));
        EXPECT_FALSE(inside(shape, square, {2.8, 2.8}));
        EXPECT_TRUE(inside(shape, square, {60 - 3.05, 60 - 3.05}));
        EXPECT_FALSE(inside(shape, square, {60 - 2.8, 2.8}));
    }
    EXPECT_EQ(inside(continuous, square, {8.035, 0.4}), inside(continuous, square, {0.4, 8.035}));
}

TEST_F(ShapePath, corners_never_reach_past_the_middle_of_a_side)
{
    // A radius of 100 is more than half of either side, 30 and 10, so it has to be reduced to fit.
    const RoundedRectangle pill(100, RoundedCornerStyle::continuous);
    const Rect wide{0, 0, 60, 20};
    EXPECT_TRUE(inside(pill, wide, {30, 0.2}));
    EXPECT_TRUE(inside(pill, wide, {30, 10}));
    EXPECT_FALSE(inside(pill, wide, {1, 1}));
}

TEST_F(ShapePath, a_circle_is_the_largest_one_centred_in_its_frame)
{
    const Circle circle;
    const Rect wide{0, 0, 100, 40};
    // The circle has a radius of 20, half the shorter side, and spans 30 to 70 across. The point
    // at 31 is 19 from the centre, and an inset of 2 cuts the radius to 18 and leaves it outside.
    EXPECT_TRUE(inside(circle, wide, {50, 1}));
    EXPECT_FALSE(inside(circle, wide, {25, 20}));
    EXPECT_TRUE(inside(circle, wide, {31, 20}));
    EXPECT_FALSE(inside(circle, wide, {31, 20}, 2));
}

TEST_F(ShapePath, a_trim_starts_at_the_rightmost_point_and_runs_clockwise)
{
    const Rect box{0, 0, 40, 40};
    const auto firstQuarter = Circle().trim(0, 0.25);
    EXPECT_TRUE(onStroke(firstQuarter, box, {40, 20.5}));
    // An angle of 0.7 radians is about 40 degrees, well inside the first quarter; its mirror image
    // above the centre must be free.
    EXPECT_TRUE(onStroke(firstQuarter, box, {20 + 20 * std::cos(0.7), 20 + 20 * std::sin(0.7)}));
    EXPECT_FALSE(onStroke(firstQuarter, box, {20 + 20 * std::cos(-0.7), 20 + 20 * std::sin(-0.7)}));
    // Neither an empty range nor one that ends before it starts may fall back to drawing the whole
    // circle, which would touch both of these points.
    EXPECT_FALSE(onStroke(Circle().trim(0.3, 0.3), box, {0, 20}));
    EXPECT_FALSE(onStroke(Circle().trim(0, -0.5), box, {40, 20.5}));

    // A rounded rectangle's first eighth runs from the middle of its right
    // side down towards the bottom-right corner.
    const auto rectangle = RoundedRectangle(0).trim(0, 0.125);
    EXPECT_TRUE(onStroke(rectangle, box, {40, 30}));
    EXPECT_FALSE(onStroke(rectangle, box, {40, 10}));
    EXPECT_FALSE(onStroke(rectangle, box, {30, 40}));
}
