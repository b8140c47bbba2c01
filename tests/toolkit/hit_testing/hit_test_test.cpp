/*
 * Checks which button or URL a point on a laid-out widget leads to. Layouts come from the sample
 * scene or from small nested views, and `hitTest` is asked about points whose place follows from
 * the frames. A hit on a button gives that button and no URL; elsewhere inside the widget its URL
 * is given, if it has one.
 */
#include "toolkit/hit_testing/hit_test.hpp"

#include "toolkit/text/fixed_text_measurer.hpp"
#include "toolkit/views/medium_scene.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::ui;

namespace {

ButtonAction action(std::string name)
{
    return {std::move(name), {}};
}

} // namespace

TEST(HitTest, a_point_on_a_control_gives_its_button_and_elsewhere_the_widget_url)
{
    const auto result = layout(View(scene::Medium{scene::sampleRows()}), WidgetFamily::systemMedium,
                               scene::mediumSize);
    // The third row's control spans 328 to 350 across and 72 to 94 down.
    const auto onControl = hitTest(result, {339, 83});
    ASSERT_TRUE(onControl.button);
    EXPECT_EQ(onControl.button->frame, (Rect{328, 72, 22, 22}));
    EXPECT_EQ(onControl.button->accessibilityLabel, "Read 20 pages of a book that is long");
    EXPECT_EQ(std::get<std::string>(onControl.button->action.parameters[0].second), "C3");
    EXPECT_EQ(onControl.url, std::nullopt);

    // The points lie in the same row left of the control, 1 point below its bottom edge at 94, and
    // in the padding.
    for (const Point point : {Point{200, 83}, Point{339, 95}, Point{2, 2}}) {
        const auto elsewhere = hitTest(result, point);
        EXPECT_FALSE(elsewhere.button) << point.x << "," << point.y;
        EXPECT_EQ(elsewhere.url, "tavrin://open");
    }
    // The widget is 364 wide, so x = 364 already lies outside: the right edge does not belong to
    // it.
    EXPECT_FALSE(hitTest(result, {364, 10}).url) << "outside the widget";
    EXPECT_EQ(buttons(result).size(), 4u);
}

TEST(HitTest, the_innermost_button_wins_and_a_widget_without_url_gives_nothing)
{
    const FixedTextMeasurer measurer;
    const View nested =
        Button(action("outer"), ZStack({
                                    View(Color::srgb(0)).frame(100, 100),
                                    Button(action("inner"), View(Color::srgb(0)).frame(20, 20)),
                                }));
    // The inner 20-point button is centred in 100, so it spans 40 to 60. The point 50, 50 lies in
    // both buttons and 10, 10 in the outer one alone.
    const auto result = layout(nested, {100, 100}, Environment{}, measurer);
    EXPECT_EQ(hitTest(result, {50, 50}).button->action.intentName, "inner");
    EXPECT_EQ(hitTest(result, {10, 10}).button->action.intentName, "outer");
    const auto bare = layout(View(Color::srgb(0)), {100, 100}, Environment{}, measurer);
    const auto miss = hitTest(bare, {10, 10});
    EXPECT_FALSE(miss.button);
    EXPECT_FALSE(miss.url);
}
