/*
 * Holds the fixed colours as pairs of a light and a dark value and turns each pair into a Color
 * through dynamicColor. Named colours come back as references to statics, while habit colours are
 * looked up by index in the tint table and built anew at each call.
 */
#include "core/palette/palette.hpp"

namespace tavrin::Palette {

Color dynamicColor(std::uint32_t light, std::uint32_t dark)
{
    // Drops whatever sits above the low 24 bits, so 0xFF112233 counts as 0x112233 and a stray
    // alpha byte has no effect.
    return Color::dynamic(light & 0xFFFFFF, dark & 0xFFFFFF);
}

// Each named colour is built once, on first use; a function-local static is
// initialised safely under concurrent first calls.
const Color& background()
{
    static const Color color = dynamicColor(0xFFFFFF, 0x18181B);
    return color;
}

const Color& foreground()
{
    static const Color color = dynamicColor(0x18181B, 0xF4F4F5);
    return color;
}

const Color& mutedForeground()
{
    static const Color color = dynamicColor(0x52525B, 0xA1A1AA);
    return color;
}

const Color& accent()
{
    static const Color color = dynamicColor(0x65A30D, 0xC6F432);
    return color;
}

const Color& onAccent()
{
    static const Color color = dynamicColor(0xFFFFFF, 0x1A2400);
    return color;
}

const Color& neutral()
{
    static const Color color = dynamicColor(0xE4E4E7, 0x2A2A2F);
    return color;
}

const Color& danger()
{
    static const Color color = dynamicColor(0xC42B1C, 0xF87171);
    return color;
}

const std::array<HabitTint, 10>& habitTints()
{
    // Rows are selected by position, so moving or inserting one changes the colour that an
    // existing index gives. tintIndex repeats the 10, so the two must change together.
    static const std::array<HabitTint, 10> tints{{
        {"teal", 0x0F7F73, 0x3FD1BE, 0xDDF2EE, 0x123B37},
        {"sky", 0x1C6FB8, 0x62B6F5, 0xDFEDFA, 0x13324D},
        {"indigo", 0x4A55C9, 0x8E97F5, 0xE5E7FB, 0x22264D},
        {"violet", 0x7444CF, 0xB49CF7, 0xEEE7FC, 0x302447},
        {"pink", 0xB72F72, 0xF38CBF, 0xFBE4EF, 0x45182F},
        {"red", 0xBF3328, 0xF2827A, 0xFBE6E4, 0x46201C},
        {"orange", 0xB0580C, 0xF5A15C, 0xFBEBDC, 0x432913},
        {"amber", 0x8F6704, 0xE8BE4A, 0xF8EFD3, 0x3B3010},
        {"green", 0x15803D, 0x4ADE80, 0xDCFCE7, 0x0F2A1A},
        {"slate", 0x475569, 0xA3B3C2, 0xE2E8F0, 0x232A33},
    }};
    return tints;
}

std::size_t tintIndex(std::int64_t colorIndex)
{
    // C++ division truncates, so the remainder takes the sign of the index;
    // for the smallest 64-bit value it is -8, which selects row 2.
    std::int64_t remainder = colorIndex % 10;
    // The shift has to come before the cast: -3 leaves remainder -3 and selects row 7, whereas
    // casting -3 directly would give a huge index past the end of the table.
    return static_cast<std::size_t>(remainder < 0 ? remainder + 10 : remainder);
}

Color habitColor(std::int64_t colorIndex)
{
    const HabitTint& tint = habitTints()[tintIndex(colorIndex)];
    return dynamicColor(tint.solidLight, tint.solidDark);
}

Color habitSoftColor(std::int64_t colorIndex)
{
    const HabitTint& tint = habitTints()[tintIndex(colorIndex)];
    return dynamicColor(tint.softLight, tint.softDark);
}

} // namespace tavrin::Palette
