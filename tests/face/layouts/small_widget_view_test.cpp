/*
 * Checks the layout tree of the small widget: which nodes it holds, where they lie and which habit
 * it names as next. A snapshot is built from chosen habits and counts, the view is laid out and
 * turned into JSON, and two helpers step from the JSON root down to the vertical stack that the
 * tests examine. Expected positions come from a 170 by 170 widget with an inset of 14, so the
 * content runs from 14 to 156 on both axes. Child 3 of the stack exists only when there is a next
 * habit.
 */
#include "face/layouts/small_widget_view.hpp"

#include "core/strings/widget_strings.hpp"
#include "face/layouts/day_summary.hpp"
#include "face/visuals/inspected_view.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;
using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

namespace {

json smallOf(const WidgetSnapshot& snapshot)
{
    return inspected(SmallWidgetView{snapshot})["root"];
}

// The stack inside the padding and the filling frame.
json smallStackOf(const json& root)
{
    // Child 0 of the padding is the flexible frame and child 0 of that is the stack, so another
    // wrapper in the view would shift this path and break the tests that use it.
    return childAt(root, {0, 0});
}

} // namespace

TEST(SmallWidgetView, ring_at_the_top_left_summary_and_next_habit_at_the_bottom)
{
    WidgetHabit next = habit("Meditate");
    next.icon = "sf:brain.head.profile";
    // The counts 2 of 5 are passed separately from the habit list, so they need not agree with the
    // single habit in it.
    const WidgetSnapshot snapshot = snapshotWith({next}, 2, 5);
    const json root = smallOf(snapshot);
    EXPECT_EQ(root["type"], "padding");
    EXPECT_EQ(root["insets"]["top"], 14);
    EXPECT_EQ(root["insets"]["leading"], 14);
    EXPECT_EQ(root["insets"]["bottom"], 14);
    EXPECT_EQ(root["insets"]["trailing"], 14);
    EXPECT_EQ(root["frame"], frameOf(0, 0, 170, 170));
    const json filling = childAt(root, {0});
    EXPECT_EQ(filling["type"], "flexibleFrame");
    // The inset is taken off both sides: 170 - 2 * 14 = 142.
    EXPECT_EQ(filling["frame"], frameOf(14, 14, 142, 142));
    EXPECT_EQ(filling["alignment"], json({{"horizontal", "leading"}, {"vertical", "top"}}));

    const json stack = smallStackOf(root);
    EXPECT_EQ(stack["type"], "vstack");
    EXPECT_EQ(stack["alignment"], "leading");
    EXPECT_EQ(stack["spacing"], 8);
    // Asserted rather than expected, because the code below indexes children 0 to 3.
    ASSERT_EQ(stack["children"].size(), 4u);
    EXPECT_EQ(childAt(stack, {0})["frame"], frameOf(14, 14, 56, 56)) << "the day ring, side 56";
    EXPECT_EQ(childAt(stack, {1})["type"], "spacer");
    EXPECT_EQ(childAt(stack, {1})["minLength"], 0);

    const json summary = childAt(stack, {2});
    EXPECT_EQ(summary["text"], summaryText(snapshot));
    EXPECT_EQ(summary["font"]["size"], 13);
    EXPECT_EQ(summary["font"]["weight"], "semibold");
    EXPECT_EQ(summary["color"], "#18181B");
    EXPECT_EQ(summary["frame"][0], 14);

    const json nextRow = childAt(stack, {3});
    EXPECT_EQ(nextRow["type"], "hstack");
    EXPECT_EQ(nextRow["spacing"], 6);
    EXPECT_EQ(nextRow["alignment"], "center");
    // The content ends at 14 + 142 = 156. With a minimum length of 0 the spacer can also shrink
    // away when height is short.
    EXPECT_DOUBLE_EQ(bottom(nextRow), 156) << "the spacer takes all the free height";
    EXPECT_DOUBLE_EQ(nextRow["frame"][1].get<double>(), bottom(summary) + 8);
    const json glyph = childAt(nextRow, {0});
    EXPECT_EQ(glyph["frame"][2], 16);
    // The glyph drops the "sf:" prefix, so the node holds the bare symbol name.
    EXPECT_EQ(nodesOfType(glyph, "image").at(0)["symbol"], "brain.head.profile");
    const json name = childAt(nextRow, {1});
    EXPECT_EQ(name["text"], "Meditate");
    EXPECT_EQ(name["font"], json({{"size", 11},
                                  {"weight", "regular"},
                                  {"design", "default"},
                                  {"monospacedDigit", false}}));
    EXPECT_EQ(name["color"], "#52525B");
    EXPECT_EQ(name["lineLimit"], 1);

    EXPECT_TRUE(nodesOfType(root, "button").empty()) << "the small widget is only a link";
    // A factor of 1 means that text is never shrunk to fit; a long name is cut instead, as the
    // last test shows.
    for (const auto& text : nodesOfType(root, "text"))
        EXPECT_EQ(text["minimumScaleFactor"], 1);
}

TEST(SmallWidgetView, next_habit_is_the_first_open_one_in_snapshot_order_that_is_not_avoid)
{
    struct Case {
        std::string description;
        std::vector<WidgetHabit> habits;
        std::optional<std::string> next;
    };
    // A habit qualifies when it is open and not of kind avoid. In the second row the done "read"
    // is passed over and "water" wins over "yoga" because it comes earlier.
    const Case cases[] = {
        {"avoid skipped", {habit("no sugar", Kind::avoid), habit("walk", Kind::check)}, "walk"},
        {"after a done one",
         {habit("read", Kind::duration, State::done), habit("water", Kind::count),
          habit("yoga", Kind::check)},
         "water"},
        {"none open",
         {habit("read", Kind::check, State::done), habit("yoga", Kind::check, State::skipped),
          habit("no sugar", Kind::avoid, State::slipped)},
         std::nullopt},
        {"only avoid open", {habit("no sugar", Kind::avoid)}, std::nullopt},
        {"timed duration counts", {habit("meditate", Kind::duration)}, "meditate"},
        {"empty", {}, std::nullopt},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.description);
        const WidgetSnapshot snapshot = snapshotWith(item.habits, 0, 3);
        const auto found = nextHabit(snapshot);
        EXPECT_EQ(found ? std::optional(found->name) : std::nullopt, item.next);
        const json stack = smallStackOf(smallOf(snapshot));
        // Without a next habit the row is left out altogether, not kept as an empty child, so the
        // count drops from 4 to 3.
        ASSERT_EQ(stack["children"].size(), item.next ? 4u : 3u);
        if (item.next)
            EXPECT_EQ(childAt(stack, {3, 1})["text"], *item.next);
        else
            EXPECT_DOUBLE_EQ(bottom(childAt(stack, {2})), 156) << "the summary moves to the bottom";
    }
}

TEST(SmallWidgetView, empty_list_with_nothing_due_shows_ring_and_nothing_due)
{
    // With zero habits due the ring shows a moon in place of a percentage, and the summary has its
    // own text.
    const json stack = smallStackOf(smallOf(snapshotWith({}, 0, 0)));
    ASSERT_EQ(stack["children"].size(), 3u);
    EXPECT_EQ(nodesOfType(childAt(stack, {0}), "image").at(0)["symbol"], "moon.zzz");
    EXPECT_EQ(childAt(stack, {2})["text"], WidgetStrings::localized("widget.nothing_due"));
}

TEST(SmallWidgetView, long_next_habit_name_is_cut_to_one_line)
{
    // The name is 26 + 80 = 106 characters long, far too wide for the 142 points of content.
    const json stack = smallStackOf(
        smallOf(snapshotWith({habit("Practise the piano scales " + std::string(80, 'x'))}, 0, 1)));
    const json name = childAt(stack, {3, 1});
    EXPECT_TRUE(name["truncated"]);
    EXPECT_EQ(name["lines"], 1);
    // The right edge of the content is 170 - 14 = 156; the small tolerance absorbs floating-point
    // error from adding up widths.
    EXPECT_LE(right(name), 156 + 1e-9);
}
