/*
 * Checks the JSON that `inspect` gives for a laid-out view, mostly on a medium sample scene with
 * four rows. The fixture takes the scene through `layout` and `inspect` for one appearance. The
 * tests then read the tree by path, or through `nodesOfType`, which flattens it in drawing order.
 * Expected indexes such as `texts[3]` rest on that order, so a view added to the scene can shift
 * them.
 */
#include "toolkit/export/inspect.hpp"

#include "toolkit/layout/layout.hpp"
#include "toolkit/views/medium_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tavrin;
using namespace tavrin::ui;
using nlohmann::json;

namespace {

// Every node of a type, depth first in drawing order.
std::vector<json> nodesOfType(const json& node, const std::string& type)
{
    std::vector<json> found;
    // The lambda is held in a named `std::function` so that it can call itself. It takes a node
    // before its children, so a match nested in another match is listed too, after the outer one.
    std::function<void(const json&)> visit = [&](const json& current) {
        if (current.value("type", "") == type)
            found.push_back(current);
        // `[]` on a const json needs the key to exist, so nodes without children are asked with
        // `contains` first.
        if (current.contains("children"))
            for (const auto& child : current["children"])
                visit(child);
    };
    visit(node);
    return found;
}

// A frame is [x, y, width, height]: {14, 14, 60, 60} has its right edge at 14 + 60 = 74.
double right(const json& node)
{
    return node["frame"][0].get<double>() + node["frame"][2].get<double>();
}
double bottom(const json& node)
{
    return node["frame"][1].get<double>() + node["frame"][3].get<double>();
}

class MediumScene : public ::testing::Test {
protected:
    json inspected(Appearance appearance)
    {
        return inspect(layout(View(scene::Medium{scene::sampleRows()}), WidgetFamily::systemMedium,
                              scene::mediumSize),
                       appearance);
    }
};

} // namespace

TEST_F(MediumScene, describes_the_widget_as_a_whole)
{
    const auto light = inspected(Appearance::light);
    EXPECT_EQ(light["family"], "systemMedium");
    EXPECT_EQ(light["size"], json({364, 170}));
    EXPECT_EQ(light["appearance"], "light");
    EXPECT_EQ(light["background"], "#FFFFFF");
    EXPECT_EQ(light["url"], "tavrin://open");
    const auto dark = inspected(Appearance::dark);
    EXPECT_EQ(dark["appearance"], "dark");
    EXPECT_EQ(dark["background"], "#18181B");
}

TEST_F(MediumScene, frames_follow_from_the_padding_column_width_and_spacing)
{
    // `auto` copies the subtree out of the temporary document, and the references below point into
    // this copy. Padding of 14 on each side leaves 364 - 28 = 336 by 170 - 28 = 142 for the
    // columns.
    const auto root = inspected(Appearance::light)["root"];
    EXPECT_EQ(root["type"], "padding");
    EXPECT_EQ(root["frame"], json({0, 0, 364, 170}));
    const auto& columns = root["children"][0];
    EXPECT_EQ(columns["type"], "hstack");
    EXPECT_EQ(columns["frame"], json({14, 14, 336, 142}));

    const auto& left = columns["children"][0];
    EXPECT_EQ(left["frame"], json({14, 14, 76, 142}));
    const auto texts = nodesOfType(left, "text");
    ASSERT_EQ(texts.size(), 2u);
    const auto ring = nodesOfType(left, "zstack").front();
    EXPECT_EQ(ring["frame"], json({14, 14, 60, 60}));
    // The column starts at 14 and is 142 high, so its bottom is 156.
    EXPECT_DOUBLE_EQ(bottom(texts[1]), 156) << "the summary sits at the bottom of the column";

    // The left column ends at 14 + 76 = 90 and a gap of 14 follows, so this one starts at 104 and
    // keeps 350 - 104 = 246.
    const auto& rightColumn = columns["children"][1];
    EXPECT_EQ(rightColumn["type"], "vstack");
    EXPECT_EQ(rightColumn["frame"], json({104, 14, 246, 142}));
    // The search includes the node it starts from. `rightColumn` is a vstack, so the matches are
    // the rows alone; starting from `columns` would count that hstack as well.
    const auto rows = nodesOfType(rightColumn, "hstack");
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(index);
        // Rows 22 high with gaps of 7 repeat every 29 points: tops at 14, 43, 72 and 101. The
        // 20-point tile is centred in its row, hence 1 point lower.
        EXPECT_EQ(rows[index]["frame"], json({104, 14 + 29.0 * double(index), 246, 22}));
        const auto& cells = rows[index]["children"];
        ASSERT_EQ(cells.size(), 4u);
        EXPECT_EQ(cells[0]["frame"], json({104, 15 + 29.0 * double(index), 20, 20}));
        EXPECT_EQ(cells[1]["frame"][0], 132);
        EXPECT_EQ(cells[3]["type"], "button");
        EXPECT_EQ(cells[3]["frame"], json({328, 14 + 29.0 * double(index), 22, 22}));
        EXPECT_EQ(cells[2]["type"], "spacer");
        // The name's width comes from text measuring, so no fixed number is expected for it. The
        // spacer must keep at least 4, and name, gap of 8, spacer and gap of 8 must together end
        // at the button's left edge.
        EXPECT_GE(cells[2]["frame"][2].get<double>(), 4);
        EXPECT_DOUBLE_EQ(right(cells[1]) + 8 + cells[2]["frame"][2].get<double>() + 8, 328);
    }
    EXPECT_EQ(rows[0]["key"], "A1");
}

TEST_F(MediumScene, texts_carry_their_font_colour_and_cut)
{
    const auto light = inspected(Appearance::light)["root"];
    const auto dark = inspected(Appearance::dark)["root"];
    const auto texts = nodesOfType(light, "text");
    // Two texts from the left column come first, then one name per row, so `texts[3]` is the
    // second row and `texts[4]` the third.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0]["text"], "50%");
    // Nested braces whose elements are all pairs starting with a string build a json object, not
    // an array, and key order does not matter in the comparison.
    EXPECT_EQ(texts[0]["font"], json({{"size", 13.2},
                                      {"weight", "semibold"},
                                      {"design", "rounded"},
                                      {"monospacedDigit", true}}));
    const auto& meditate = texts[3];
    EXPECT_EQ(meditate["text"], "Meditate");
    EXPECT_EQ(meditate["color"], "#18181B");
    EXPECT_EQ(meditate["opacity"], 1);
    EXPECT_EQ(meditate["lineLimit"], 1);
    EXPECT_EQ(meditate["truncated"], false);
    // A text without strikethrough still has the key, with null as its value.
    EXPECT_EQ(meditate["strikethrough"], nullptr);
    EXPECT_EQ(nodesOfType(dark, "text")[3]["color"], "#F4F4F5");
    EXPECT_EQ(texts[4]["truncated"], true) << "a long name is cut to one line";
    EXPECT_EQ(texts[4]["lines"], 1);
}

TEST_F(MediumScene, shapes_and_symbols_list_every_primitive_with_its_paint)
{
    const auto root = inspected(Appearance::light)["root"];
    const auto circles = nodesOfType(root, "circle");
    // The ring's track and arc, then two circles per control.
    ASSERT_EQ(circles.size(), 10u);
    EXPECT_EQ(circles[0]["stroke"]["cap"], "butt");
    EXPECT_EQ(circles[0]["stroke"]["opacity"], 0.18);
    EXPECT_EQ(circles[0]["rotation"], 0);
    // The arc covers half of the circle, in line with the "50%" text inside the ring.
    EXPECT_EQ(circles[1]["trim"], json({0, 0.5}));
    EXPECT_EQ(circles[1]["rotation"], -90);
    EXPECT_EQ(circles[1]["stroke"]["cap"], "round");
    // 60 / 11 is 5.4545..., which has no short decimal form; the tolerance leaves room for
    // rounding in the output.
    EXPECT_NEAR(circles[1]["stroke"]["width"].get<double>(), 60.0 / 11, 1e-4);
    // An open control's fill is fully transparent and is still listed.
    EXPECT_EQ(circles[4]["fill"], json({{"color", "#000000"}, {"opacity", 0}}));
    // Two ring circles and two for the first row come before the second row's control, so its
    // circles are 4 and 5.
    EXPECT_EQ(circles[5]["strokeBorder"]["width"], 1.5);
    EXPECT_EQ(circles[5]["strokeBorder"]["opacity"], 0.5);

    const auto tiles = nodesOfType(root, "roundedRectangle");
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0]["cornerSize"], json({6, 6}));
    EXPECT_EQ(tiles[0]["cornerStyle"], "continuous");
    EXPECT_EQ(tiles[0]["fill"]["color"], "#DDF2EE");

    const auto images = nodesOfType(root, "image");
    ASSERT_EQ(images.size(), 6u);
    EXPECT_EQ(images[0]["symbol"], "drop.fill");
    EXPECT_EQ(images[0]["drawn"], true);
    EXPECT_EQ(images[0]["font"]["size"], 10);
    EXPECT_EQ(images[1]["symbol"], "checkmark");
}

TEST_F(MediumScene, buttons_show_their_action_and_label)
{
    // `nodesOfType` returns copies, so the buttons outlive the temporary document they were found
    // in.
    const auto buttons = nodesOfType(inspected(Appearance::light)["root"], "button");
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[2]["action"],
              json({{"intent", "ToggleHabitIntent"}, {"habitID", "C3"}, {"day", 20250301}}));
    EXPECT_EQ(buttons[2]["accessibilityLabel"], "Read 20 pages of a book that is long");
    EXPECT_EQ(buttons[2]["buttonStyle"], "plain");
}

// A size of zero centred in 170 by 170 puts the frame at 85, 85. The view sets neither a container
// background nor a URL, and both come out as null.
TEST(Inspect, a_symbol_outside_the_table_is_listed_but_not_drawn_and_takes_no_room)
{
    const auto root =
        inspect(layout(Image::systemName("no.such.symbol"), WidgetFamily::systemSmall, {170, 170}),
                Appearance::light);
    EXPECT_EQ(root["root"]["symbol"], "no.such.symbol");
    EXPECT_EQ(root["root"]["drawn"], false);
    EXPECT_EQ(root["root"]["frame"], json({85, 85, 0, 0}));
    EXPECT_EQ(root["background"], nullptr);
    EXPECT_EQ(root["url"], nullptr);
}
