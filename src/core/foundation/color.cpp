/*
 * Turns a packed 0xRRGGBB number into text, one digit for every four bits.
 */
#include "core/foundation/color.hpp"

#include <array>

namespace tavrin {

std::string hexString(std::uint32_t rgb)
{
    constexpr std::array<char, 16> digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string text = "#000000";
    // Fills from the right: for 0x1A2B3C, index 0 writes C at position 6. Bits above the lowest 24
    // are ignored.
    for (int index = 0; index < 6; ++index)
        text[std::size_t(6 - index)] = digits[(rgb >> (4 * index)) & 0xF];
    return text;
}

} // namespace tavrin
