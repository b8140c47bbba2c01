/*
 * Checks how a tree of views turns into placed nodes: which settings reach which text, how groups
 * and lists flatten into their parent, and which keys the children carry. Most tests lay out a
 * small view with `placed`, pick a node with `at` by its path of child indexes, and read its
 * content or frame. The widget-wide values are read from the result of `layout` instead.
 */
#include "layout_fixture.hpp"

#include "toolkit/views/lists.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrin;
using namespace tavrin::ui;
using namespace layout_fixture;

namespace {

constexpr Color red = Color::srgb(0xFF0000);
// Two different values, so that a comparison with this colour covers both the light and the dark
// one.
constexpr Color blue = Color::dynamic(0x0000FF, 0x000088);

// Returns a reference into `node`, so a node taken from a temporary may only be used within the
// same expression.
const PlacedText& textOf(const PlacedNode& node)
{
    const auto* text = std::get_if<PlacedText>(&node.content);
    // A fatal assertion cannot be used in a function that returns a value. The failure is recorded
    // instead and a static empty text returned, so the caller's reference stays valid and the test
    // goes on.
    if (!text) {
        ADD_FAILURE() << "not a text";
        static const PlacedText none;
        return none;
    }
    return *text;
}

// A composed view whose body needs nothing from outside; `FamilyName` below has the other form,
// where the body is given the environment.
struct Badge {
    std::string label;

    View body() const { return Text(label).font(Font::system(20, Font::Weight::bold)); }
};

struct FamilyName {
    View body(const Environment& environment) const
    {
        return Text(environment.widgetFamily == WidgetFamily::systemMedium ? "medium" : "other");
    }
};

} // namespace

TEST(ElementTree, environment_flows_down_until_a_nearer_modifier_sets_it_again)
{
    // Modifiers on the stack reach all three texts. The second sets its own font and colour, which
    // win because they are nearer; the third changes other properties and keeps the inherited
    // blue.
    const auto node = placed(
        VStack(
            {
                Text("outer"),
                Text("inner").font(Font::system(14, Font::Weight::semibold)).foregroundStyle(red),
                Text("struck").strikethrough().lineLimit(1).monospacedDigit(),
            })
            .font(Font::system(10))
            .foregroundStyle(blue)
            .minimumScaleFactor(0.5),
        Size{200, 200});

    const auto& outer = textOf(at(node, {0}));
    EXPECT_EQ(outer.font, Font::system(10));
    EXPECT_EQ(outer.color, blue);
    EXPECT_EQ(outer.minimumScaleFactor, 0.5);
    EXPECT_FALSE(outer.strikethrough.active);

    const auto& inner = textOf(at(node, {1}));
    EXPECT_EQ(inner.font, Font::system(14, Font::Weight::semibold));
    EXPECT_EQ(inner.color, red);

    const auto& struck = textOf(at(node, {2}));
    EXPECT_TRUE(struck.strikethrough.active);
    // Without a colour of its own the strikethrough is active and its colour stays empty.
    EXPECT_EQ(struck.strikethrough.color, std::nullopt);
    EXPECT_EQ(struck.lineLimit, 1);
    EXPECT_TRUE(struck.font.monospacedDigit);
    EXPECT_EQ(struck.color, blue);
}

TEST(ElementTree, a_modifier_on_a_group_applies_to_each_of_its_children)
{
    const auto node = placed(
        VStack(HorizontalAlignment::leading, 0, {Group({block(10, 10), block(10, 10)}).padding(5)}),
        Size{100, 100});
    // The group adds no node of its own: each 10-point block gets its own padding and becomes 20
    // by 20. With spacing 0 the second starts at 20, and its block at 20 + 5 = 25. One padding
    // around both would have left a single child.
    ASSERT_EQ(node.children.size(), 2u);
    expectFrame(at(node, {0}).frame, {0, 0, 20, 20});
    expectFrame(at(node, {1}).frame, {0, 20, 20, 20});
    expectFrame(at(node, {1, 0}).frame, {5, 25, 10, 10});
}

TEST(ElementTree, builds_composed_views_and_those_reading_the_environment)
{
    Environment medium;
    medium.widgetFamily = WidgetFamily::systemMedium;
    const auto node =
        placed(VStack({Badge{"7"}, FamilyName{}}), ProposedSize::unspecified(), medium);
    EXPECT_EQ(textOf(at(node, {0})).content, "7");
    EXPECT_EQ(textOf(at(node, {0})).font, Font::system(20, Font::Weight::bold));
    EXPECT_EQ(textOf(at(node, {1})).content, "medium");
    // An empty path gives the root node itself. No environment is passed here, and the default
    // family is not the medium one.
    EXPECT_EQ(textOf(at(placed(View(FamilyName{}), Size{50, 50}), {})).content, "other");
}

TEST(ElementTree, modifiers_leave_the_view_they_modify_unchanged)
{
    // Both views are laid out after the modifiers ran, so a modifier that changed `plain` in place
    // would show up as red text here.
    const View plain = Text("a");
    const View tinted = plain.foregroundStyle(red).font(Font::system(30));
    EXPECT_EQ(textOf(placed(plain, Size{50, 50})).color, primaryForeground);
    EXPECT_EQ(textOf(placed(plain, Size{50, 50})).font, Font{});
    EXPECT_EQ(textOf(placed(tinted, Size{50, 50})).color, red);
}

TEST(ElementTree, list_children_carry_their_keys)
{
    // The first list takes its keys from the given function, the second has none and uses the
    // position as a 64-bit integer. Both lists flatten into the stack, giving four children.
    const std::vector<std::string> ids{"A", "B"};
    const auto node =
        placed(VStack({
                   ForEach(
                       ids, [](const std::string& id) { return id; },
                       [](const std::string& id) { return Text(id); }),
                   ForEach(ids, [](std::size_t position,
                                   const std::string&) { return block(5, double(position + 1)); }),
               }),
               Size{100, 100});
    ASSERT_EQ(node.children.size(), 4u);
    EXPECT_EQ(at(node, {0}).key, ViewKey{std::string("A")});
    EXPECT_EQ(at(node, {1}).key, ViewKey{std::string("B")});
    EXPECT_EQ(at(node, {2}).key, ViewKey{std::int64_t(0)});
    EXPECT_EQ(at(node, {3}).key, ViewKey{std::int64_t(1)});
    // The position passed to the builder counts from 0, so the second block has height 1 + 1 = 2.
    EXPECT_EQ(at(node, {3}).frame.height, 2);
}

TEST(ElementTree, keeps_the_outermost_container_background_and_widget_url)
{
    const FixedTextMeasurer measurer;
    // A modifier written later wraps the earlier ones, so the last background and the last URL are
    // the outermost and win. This is the reverse of fonts and colours, where the nearest modifier
    // wins.
    const auto result = layout(
        Text("x")
            .containerBackground(ContainerBackgroundPlacement::widget, Alignment::center, red)
            .widgetURL("inner://")
            .containerBackground(ContainerBackgroundPlacement::widget, Alignment::center, blue)
            .widgetURL("tavrin://open"),
        {170, 170}, Environment{}, measurer);
    EXPECT_EQ(result.containerBackground, blue);
    EXPECT_EQ(result.widgetURL, "tavrin://open");
}

TEST(ElementTree, several_views_where_one_is_expected_are_stacked_vertically)
{
    // The implied stack uses a spacing of 8: 10 + 8 + 10 = 28 high, with the second block at 18.
    // Its width is that of the wider block, 20.
    const auto node = placed(Group({block(10, 10), block(20, 10)}), Size{100, 100});
    ASSERT_TRUE(std::holds_alternative<PlacedStack>(node.content));
    expectFrame(node.frame, {0, 0, 20, 28});
    expectFrame(at(node, {1}).frame, {0, 18, 20, 10});
}
