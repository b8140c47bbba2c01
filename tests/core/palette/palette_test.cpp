/*
 * Checks how a habit's colour index becomes a row of the tint table and a pair of colours, and how
 * a colour answers for the light and dark appearance. One colour object serves both appearances,
 * and the caller picks a value through resolved.
 */
#include "core/palette/palette.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace tavrin;
using tavrin::Appearance;

TEST(Palette, tint_index_takes_the_truncating_remainder_into_the_table)
{
    struct Case {
        std::int64_t colorIndex;
        const char* name;
    };
    // The rows repeat every 10 in both directions. A negative remainder has 10 added: -7 gives row
    // 3, and -11 leaves -1, which gives row 9. The smallest 64-bit value leaves -8 and so row 2;
    // its negation does not fit in 64 bits, so code that negated the index first would overflow
    // there.
    const Case cases[] = {
        {0, "teal"},
        {10, "teal"},
        {9, "slate"},
        {19, "slate"},
        {-1, "slate"},
        {-10, "teal"},
        {-11, "slate"},
        {3, "violet"},
        {-7, "violet"},
        {std::numeric_limits<std::int64_t>::min(), "indigo"},
        {std::numeric_limits<std::int64_t>::max(), "amber"},
    };
    for (const Case& c : cases) {
        std::size_t row = Palette::tintIndex(c.colorIndex);
        ASSERT_LT(row, Palette::habitTints().size()) << c.colorIndex;
        EXPECT_EQ(Palette::habitTints()[row].name, c.name) << c.colorIndex;
    }
}

TEST(Palette, habit_colours_are_the_rows_solid_and_soft_pairs)
{
    Color solid = Palette::habitColor(-8); // row 2, indigo
    Color soft = Palette::habitSoftColor(-8);
    EXPECT_EQ(solid.resolved(Appearance::light), 0x4A55C9u);
    EXPECT_EQ(solid.resolved(Appearance::dark), 0x8E97F5u);
    EXPECT_EQ(soft.resolved(Appearance::light), 0xE5E7FBu);
    EXPECT_EQ(soft.resolved(Appearance::dark), 0x22264Du);
    EXPECT_EQ(solid.alpha(), 1.0);

    const HabitTint& slate = Palette::habitTints()[9];
    EXPECT_EQ(slate, (HabitTint{"slate", 0x475569, 0xA3B3C2, 0xE2E8F0, 0x232A33}));
    EXPECT_EQ(Palette::habitTints()[0],
              (HabitTint{"teal", 0x0F7F73, 0x3FD1BE, 0xDDF2EE, 0x123B37}));
}

TEST(Palette, named_colours_follow_the_appearance_and_are_built_once)
{
    struct Case {
        const Color& (*color)();
        std::uint32_t light;
        std::uint32_t dark;
    };
    const Case cases[] = {
        {Palette::background, 0xFFFFFF, 0x18181B},      {Palette::foreground, 0x18181B, 0xF4F4F5},
        {Palette::mutedForeground, 0x52525B, 0xA1A1AA}, {Palette::accent, 0x65A30D, 0xC6F432},
        {Palette::onAccent, 0xFFFFFF, 0x1A2400},        {Palette::neutral, 0xE4E4E7, 0x2A2A2F},
        {Palette::danger, 0xC42B1C, 0xF87171},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color().resolved(Appearance::light), c.light);
        EXPECT_EQ(c.color().resolved(Appearance::dark), c.dark);
        EXPECT_EQ(c.color().alpha(), 1.0);
        // The accessors return references, so equal addresses mean that the second call gave back
        // the same object.
        EXPECT_EQ(&c.color(), &c.color());
    }
}

TEST(Palette, dynamic_colour_keeps_only_the_24_bit_value)
{
    // The top bytes 0xFF and 0x01 are dropped and do not become the alpha, which stays 1.0.
    Color color = Palette::dynamicColor(0xFF123456, 0x01ABCDEF);
    EXPECT_EQ(color.resolved(Appearance::light), 0x123456u);
    EXPECT_EQ(color.resolved(Appearance::dark), 0xABCDEFu);
    EXPECT_EQ(color.alpha(), 1.0);
}
