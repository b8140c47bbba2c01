#pragma once

#include "core/foundation/color.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tavrin {

// One row of the habit colours; values are 0xRRGGBB.
struct HabitTint {
    std::string name;             // never shown
    std::uint32_t solidLight = 0; // symbols, arcs, fills and text
    std::uint32_t solidDark = 0;
    std::uint32_t softLight = 0; // the pale wash behind a glyph
    std::uint32_t softDark = 0;

    friend bool operator==(const HabitTint&, const HabitTint&) = default;
};

namespace Palette {

// A colour that shows `light` or `dark` by the appearance it is drawn in. Only
// the low 24 bits count; colours are always opaque.
Color dynamicColor(std::uint32_t light, std::uint32_t dark);

const Color& background();
const Color& foreground();
const Color& mutedForeground();
const Color& accent();
const Color& onAccent();
const Color& neutral();
const Color& danger();

const std::array<HabitTint, 10>& habitTints();

// The row for a habit's colour index: the truncating remainder by 10, moved
// into 0...9, so every index selects a row.
std::size_t tintIndex(std::int64_t colorIndex);

Color habitColor(std::int64_t colorIndex);
Color habitSoftColor(std::int64_t colorIndex);

} // namespace Palette

} // namespace tavrin
