/*
 * Checks the habit glyph, a symbol or an emoji on a soft rounded tile. The icon string is first
 * split into a scheme and its content, and the view then draws the content as an image or as text,
 * at sizes that are fractions of the tile's side. The split works on user-perceived characters
 * rather than bytes, so the cases include joined emoji, flags and a combining accent.
 */
#include "face/visuals/habit_glyph.hpp"

#include "inspected_view.hpp"
#include "toolkit/views/environment.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;
using Scheme = GlyphContent::Scheme;

namespace {

// Only the icon, side and colour index matter to the glyph, so the name is a filler.
json glyphOf(const std::string& icon, double side = 20, std::int64_t colorIndex = 0)
{
    WidgetHabit shown = habit("any");
    shown.icon = icon;
    shown.colorIndex = colorIndex;
    return rootOf(HabitGlyph{shown, side});
}

} // namespace

TEST(HabitGlyph, icon_scheme_is_decided_and_dropped_by_user_perceived_characters)
{
    struct Case {
        std::string icon;
        Scheme scheme;
        std::string content;
    };
    // A string that starts with "emoji:" keeps what follows. For the rest, three characters are
    // dropped and the remainder is taken as a symbol name, so "sf:" is not checked at all:
    // "xyzdrop.fill" gives the same result as "sf:drop.fill". Matching is case-sensitive, so
    // "Emoji:" loses just "Emo" and leaves "ji:" in front. With fewer than three characters, as in
    // "sf", nothing remains.
    const Case cases[] = {
        {"sf:drop.fill", Scheme::systemSymbol, "drop.fill"},
        {"emoji:🧘", Scheme::emoji, "🧘"},
        {"emoji:👨‍👩‍👧", Scheme::emoji, "👨‍👩‍👧"},
        {"emoji:", Scheme::emoji, ""},
        {"emoji:🇩🇪x", Scheme::emoji, "🇩🇪x"},
        // Anything else loses three characters unseen, however many bytes they take.
        {"xyzdrop.fill", Scheme::systemSymbol, "drop.fill"},
        {"🧘🇩🇪é"
         "drop",
         Scheme::systemSymbol, "drop"},
        {"Emoji:🧘", Scheme::systemSymbol, "ji:🧘"},
        {"emoji", Scheme::systemSymbol, "ji"},
        {"sf", Scheme::systemSymbol, ""},
        {"", Scheme::systemSymbol, ""},
        // The combining accent joins the colon: no "emoji:" prefix, character by character.
        {"emoji:\u0301x", Scheme::systemSymbol, "ji:\u0301x"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.icon);
        const GlyphContent content = glyphContent(item.icon);
        EXPECT_EQ(content.scheme, item.scheme);
        EXPECT_EQ(content.content, item.content);
    }
}

TEST(HabitGlyph, symbol_sits_in_the_habit_colour_on_its_soft_tile)
{
    const json root = glyphOf("sf:drop.fill", 20, 12);
    EXPECT_EQ(root["type"], "frame");
    // The tile is centred in the widget: (170 - 20) / 2 = 75.
    EXPECT_EQ(root["frame"], frameOf(75, 75, 20, 20));
    const json tile = nodesOfType(root, "roundedRectangle").at(0);
    // The corner is 0.3 of the side, 6 for 20, and the symbol's font below is half the side, 10.
    EXPECT_EQ(tile["cornerSize"], json({6, 6}));
    EXPECT_EQ(tile["cornerStyle"], "continuous");
    EXPECT_EQ(tile["frame"], root["frame"]);
    EXPECT_EQ(tile["fill"], colorOf("#E5E7FB")) << "index 12 is row 2, indigo";

    const json symbol = nodesOfType(root, "image").at(0);
    EXPECT_EQ(symbol["symbol"], "drop.fill");
    EXPECT_TRUE(symbol["drawn"]);
    EXPECT_EQ(symbol["font"]["size"], 10);
    EXPECT_EQ(symbol["font"]["weight"], "semibold");
    EXPECT_EQ(symbol["color"], "#4A55C9");
    EXPECT_TRUE(nodesOfType(root, "text").empty());

    // Uses index 2 where the light glyph used 12. Both lead to the same row, whose dark pair of
    // tile and symbol colours is checked here.
    const json dark = inspected(HabitGlyph{[] {
                                               WidgetHabit shown = habit("any");
                                               shown.colorIndex = 2;
                                               return shown;
                                           }(),
                                           20},
                                WidgetFamily::systemSmall, Appearance::dark)["root"];
    EXPECT_EQ(nodesOfType(dark, "roundedRectangle").at(0)["fill"]["color"], "#22264D");
    EXPECT_EQ(nodesOfType(dark, "image").at(0)["color"], "#8E97F5");
}

TEST(HabitGlyph, emoji_is_text_with_no_colour_of_its_own)
{
    const json root = glyphOf("emoji:🧘", 20, 3);
    EXPECT_TRUE(nodesOfType(root, "image").empty());
    const json emoji = textNode(root, "🧘");
    // An emoji is drawn at 0.56 of the side: 0.56 * 20 = 11.2.
    EXPECT_EQ(emoji["font"], json({{"size", 11.2},
                                   {"weight", "regular"},
                                   {"design", "default"},
                                   {"monospacedDigit", false}}));
    // Index 3 has no effect on the text, which keeps the toolkit's primary foreground.
    EXPECT_EQ(emoji["color"], hexString(ui::primaryForeground.resolved(Appearance::light)));
    // An emoji icon with no content still yields a text node, just an empty one.
    EXPECT_EQ(nodesOfType(glyphOf("emoji:"), "text").at(0)["text"], "");
}

TEST(HabitGlyph, sizes_scale_with_the_side)
{
    // The same fractions at side 16 give an origin of (170 - 16) / 2 = 77, a corner of 4.8, a
    // symbol font of 8 and an emoji font of 8.96.
    const json symbolGlyph = glyphOf("sf:book.fill", 16);
    EXPECT_EQ(symbolGlyph["frame"], frameOf(77, 77, 16, 16));
    EXPECT_EQ(nodesOfType(symbolGlyph, "roundedRectangle").at(0)["cornerSize"], json({4.8, 4.8}));
    EXPECT_EQ(nodesOfType(symbolGlyph, "image").at(0)["font"]["size"], 8);
    EXPECT_EQ(nodesOfType(glyphOf("emoji:🧘", 16), "text").at(0)["font"]["size"], 8.96);
}

TEST(HabitGlyph, unknown_or_empty_symbol_leaves_the_bare_tile)
{
    // The list holds string literals, so the loop variable is a std::string made anew for each of
    // them.
    for (const std::string icon : {"sf:no.such.symbol", "", "sf:"}) {
        SCOPED_TRACE(icon);
        const json root = glyphOf(icon);
        EXPECT_EQ(root["frame"], frameOf(75, 75, 20, 20)) << "the tile keeps its size";
        EXPECT_EQ(nodesOfType(root, "roundedRectangle").size(), 1u);
        // The loop accepts a tree with no image node as well as one whose image found nothing to
        // draw; either way only the tile is visible.
        for (const auto& image : nodesOfType(root, "image"))
            EXPECT_FALSE(image["drawn"]);
    }
}
