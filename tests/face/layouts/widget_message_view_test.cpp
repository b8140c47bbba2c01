/*
 * Checks the message view, a symbol with a text below it, centred in the widget. The view is given
 * a key, and the text shown is what the string table holds for it, or the key itself when the
 * table has no entry. The tests walk the JSON tree from the flexible frame through the padding to
 * the stack, and compare midpoints because the size of the stack depends on its text.
 */
#include "face/layouts/widget_message_view.hpp"

#include "core/strings/widget_strings.hpp"
#include "face/visuals/inspected_view.hpp"
#include "face/visuals/widget_size.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;

TEST(WidgetMessageView, symbol_above_the_text_centred_in_the_widget)
{
    for (auto family :
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
        const ui::Size size = widgetSize(family);
        const json root = inspected(WidgetMessageView{"widget.empty.title"}, family)["root"];
        EXPECT_EQ(root["type"], "flexibleFrame");
        // The outer frame fills the whole widget, which gives the stack the space to be centred
        // in.
        EXPECT_EQ(root["frame"], frameOf(0, 0, size.width, size.height));
        const json padding = childAt(root, {0});
        EXPECT_EQ(padding["insets"]["top"], 14);
        EXPECT_EQ(padding["insets"]["leading"], 14);
        const json stack = childAt(padding, {0});
        EXPECT_EQ(stack["type"], "vstack");
        EXPECT_EQ(stack["alignment"], "center");
        EXPECT_EQ(stack["spacing"], 8);
        // Start plus half the extent is the midpoint; frame entries are x, y, width and height in
        // that order.
        EXPECT_DOUBLE_EQ(stack["frame"][0].get<double>() + stack["frame"][2].get<double>() / 2,
                         size.width / 2);
        EXPECT_DOUBLE_EQ(stack["frame"][1].get<double>() + stack["frame"][3].get<double>() / 2,
                         size.height / 2);

        const json symbol = childAt(stack, {0});
        EXPECT_EQ(symbol["symbol"], "checklist");
        EXPECT_TRUE(symbol["drawn"]);
        EXPECT_EQ(symbol["font"]["size"], 22);
        EXPECT_EQ(symbol["font"]["weight"], "semibold");
        EXPECT_EQ(symbol["color"], "#65A30D");
        const json text = childAt(stack, {1});
        EXPECT_EQ(text["text"], WidgetStrings::localized("widget.empty.title"));
        EXPECT_EQ(text["font"]["size"], 12);
        EXPECT_EQ(text["font"]["weight"], "medium");
        EXPECT_EQ(text["color"], "#52525B");
        EXPECT_EQ(text["multilineTextAlignment"], "center");
        // Null stands for no limit, so a long message may wrap onto as many lines as fit.
        EXPECT_TRUE(text["lineLimit"].is_null());
        EXPECT_GT(text["frame"][1].get<double>(), bottom(symbol)) << "the text under the symbol";
    }
}

TEST(WidgetMessageView, long_text_wraps_centred_without_a_line_limit)
{
    const std::string message =
        "Open Tavrin to bring today's habits up to date, then come back here to see them";
    // The message is passed where a key is expected. It reaches the screen unchanged because a key
    // without an entry shows itself, as the last test checks.
    const json root = inspected(WidgetMessageView{message}, WidgetFamily::systemSmall)["root"];
    const json text = textNode(root, message);
    EXPECT_GT(text["lines"].get<int>(), 2);
    EXPECT_FALSE(text["truncated"]);
    EXPECT_EQ(text["multilineTextAlignment"], "center");
    // The width left is 170 minus an inset of 14 on both sides, so 142.
    EXPECT_LE(text["frame"][2].get<double>(), 170 - 28);
    // 85 is half of 170. The block must stay centred even though its width is set by the longest
    // wrapped line.
    EXPECT_DOUBLE_EQ(text["frame"][0].get<double>() + text["frame"][2].get<double>() / 2, 85);
}

TEST(WidgetMessageView, key_missing_from_the_table_shows_itself)
{
    const json root = inspected(WidgetMessageView{"widget.no.such.key"})["root"];
    EXPECT_EQ(nodesOfType(root, "text").at(0)["text"], "widget.no.such.key");
}
