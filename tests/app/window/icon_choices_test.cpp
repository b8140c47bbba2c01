/*
 * Checks how a typed or picked icon becomes the stored form, with its sf: or emoji: prefix, and
 * back again. Refused choices are compared by their full message, and every symbol the picker
 * offers must have a glyph.
 */
#include "app/window/icon_choices.hpp"

#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

TEST(IconChoicesTest, a_choice_becomes_a_drawable_symbol_or_an_emoji)
{
    const std::pair<std::string, std::string> accepted[] = {
        {"drop.fill", "sf:drop.fill"},
        {"sf:drop.fill", "sf:drop.fill"},
        {"\xF0\x9F\x8F\x83", "emoji:\xF0\x9F\x8F\x83"},
        {"emoji:\xE2\x9D\xA4\xEF\xB8\x8F", "emoji:\xE2\x9D\xA4\xEF\xB8\x8F"},
    };
    for (const auto& [choice, icon] : accepted) {
        auto chosen = iconFromChoice(choice);
        ASSERT_TRUE(chosen.has_value()) << choice << ": " << chosen.error().message;
        EXPECT_EQ(*chosen, icon);
        // Without a colon find() gives npos, and adding 1 wraps it to 0, so the whole choice is
        // expected back; with one, the part after it is.
        EXPECT_EQ(choiceOfIcon(*chosen), choice.substr(choice.find(':') + 1));
    }
}

TEST(IconChoicesTest, a_symbol_the_widget_cannot_draw_or_plain_text_is_refused)
{
    // A bare prefix counts as no choice at all, and the message quotes a name without its prefix.
    const std::pair<std::string, std::string> refused[] = {
        {"", "icon: none is chosen"},
        {"sf:", "icon: none is chosen"},
        {"sf:rocket.not.there", "icon: \"rocket.not.there\" is neither a symbol the widget draws "
                                "nor an emoji"},
        // Letters beside a non-ASCII character are a name mistyped, not an emoji.
        {"caf\xC3\xA9", "icon: \"caf\xC3\xA9\" is neither a symbol the widget draws nor an emoji"},
    };
    for (const auto& [choice, message] : refused) {
        auto chosen = iconFromChoice(choice);
        ASSERT_FALSE(chosen.has_value()) << choice;
        EXPECT_EQ(chosen.error().message, message);
    }
}

TEST(IconChoicesTest, the_picker_offers_only_symbols_that_draw_a_glyph)
{
    const auto names = drawableSymbolNames();
    // Keeps the loop below from passing on an empty or badly shortened list.
    ASSERT_GT(names.size(), 100U);
    for (auto name : names) {
        const std::string icon = "sf:" + std::string(name);
        EXPECT_TRUE(usesSymbolFont(icon)) << name;
        EXPECT_FALSE(iconGlyph(icon).empty()) << name;
    }
    EXPECT_FALSE(usesSymbolFont("sf:rocket.not.there"));
    EXPECT_EQ(iconGlyph("emoji:\xF0\x9F\x8F\x83"), "\xF0\x9F\x8F\x83");
}

} // namespace
} // namespace tavrin::app
