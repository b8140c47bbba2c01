/*
 * Lays a HabitLine out alone in a row of fixed size and checks the JSON that the toolkit's
 * inspector gives back for it. The tests go through lineOf, which turns a habit and a day into the
 * root node, and then read the row's children by index or find the name by its text. The first
 * test fixes the order glyph, name, spacer, control, and the tests of long and empty names count
 * on those indexes.
 */
#include "face/visuals/habit_line.hpp"

#include "inspected_view.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;
using State = WidgetHabit::State;

namespace {

// The frames expected below follow from this size: the control is 22 wide, so its left edge is at
// 246 - 22 = 224, and a glyph 20 high centred in 22 starts at y = 1.
const ui::Size rowSize{246, 22};

json lineOf(const WidgetHabit& shown, std::int64_t day = 20150)
{
    return rootOf(HabitLine{shown, day}, rowSize);
}

} // namespace

TEST(HabitLine, glyph_name_spacer_and_control_from_leading_to_trailing)
{
    // Kept in a variable because habit() draws a random id, which the control's action is compared
    // with at the end.
    const WidgetHabit shown = habit("Read");
    const json row = lineOf(shown, -7);
    EXPECT_EQ(row["type"], "hstack");
    EXPECT_EQ(row["alignment"], "center");
    EXPECT_EQ(row["spacing"], 8);
    EXPECT_EQ(row["frame"], frameOf(0, 0, 246, 22));
    ASSERT_EQ(row["children"].size(), 4u);

    const json glyph = childAt(row, {0});
    EXPECT_EQ(glyph["frame"], frameOf(0, 1, 20, 20));
    EXPECT_EQ(nodesOfType(glyph, "roundedRectangle").size(), 1u);
    const json name = childAt(row, {1});
    EXPECT_EQ(name["text"], "Read");
    EXPECT_EQ(name["font"], json({{"size", 12},
                                  {"weight", "medium"},
                                  {"design", "default"},
                                  {"monospacedDigit", false}}));
    EXPECT_EQ(name["lineLimit"], 1);
    // The glyph's 20 points and the stack's spacing of 8 put the name at 28. Its width depends on
    // the text measurer and is left unchecked.
    EXPECT_EQ(name["frame"][0], 28);
    EXPECT_EQ(childAt(row, {2})["type"], "spacer");
    EXPECT_EQ(childAt(row, {2})["minLength"], 4);
    const json control = childAt(row, {3});
    EXPECT_EQ(control["type"], "button");
    EXPECT_EQ(control["frame"], frameOf(224, 0, 22, 22)) << "pushed to the trailing edge";
    EXPECT_EQ(control["action"]["day"], -7) << "the row's day reaches the control";
    EXPECT_EQ(control["action"]["habitID"], shown.id.uuidString());
}

TEST(HabitLine, name_colour_and_strikethrough_follow_the_state)
{
    struct Case {
        State state;
        std::string color;
        bool struck;
    };
    const Case cases[] = {
        {State::open, "#18181B", false},
        {State::done, "#52525B", false},
        {State::slipped, "#52525B", false},
        {State::skipped, "#52525B", true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(toString(item.state));
        // The name is looked up by its text, so a missing or doubled text node fails here before
        // the styling is compared.
        const json name =
            textNode(lineOf(habit("Stretch", WidgetHabit::Kind::check, item.state)), "Stretch");
        EXPECT_EQ(name["color"], item.color);
        if (item.struck)
            EXPECT_EQ(name["strikethrough"], colorOf(item.color))
                << "struck through in the text's colour";
        else
            EXPECT_TRUE(name["strikethrough"].is_null());
    }
}

TEST(HabitLine, long_name_is_cut_to_one_line_keeping_glyph_control_and_gap)
{
    const json row = lineOf(habit(std::string(200, 'w')));
    const json name = childAt(row, {1});
    EXPECT_TRUE(name["truncated"]);
    EXPECT_EQ(name["lines"], 1);
    EXPECT_EQ(childAt(row, {0})["frame"][2], 20);
    const json control = childAt(row, {3});
    EXPECT_EQ(control["frame"], frameOf(224, 0, 22, 22));
    // The sum is 20, so the name may reach x = 204 at most, with the control starting at 224. The
    // 1e-9 allows for rounding in the floating-point widths.
    EXPECT_GE(control["frame"][0].get<double>() - right(name), 4 + 2 * 8 - 1e-9)
        << "at least the spacer's 4 points and the two gaps around it";
}

TEST(HabitLine, empty_name_keeps_glyph_and_control_in_place)
{
    // The control is still read at index 3, so the name has to keep its place among the children
    // even with nothing to show.
    const json row = lineOf(habit(""));
    EXPECT_EQ(childAt(row, {0})["frame"], frameOf(0, 1, 20, 20));
    EXPECT_EQ(childAt(row, {3})["frame"], frameOf(224, 0, 22, 22));
}
