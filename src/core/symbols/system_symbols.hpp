#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrin {

// The family fontconfig reports for Debian's fonts-material-design-icons-iconfont,
// which stands in for the platform's symbol set.
inline constexpr std::string_view materialIconFontFamily = "Material Icons";

// A platform symbol name and the Material Icons glyph drawn for it.
struct SystemSymbol {
    // The platform's name, e.g. "drop.fill".
    std::string_view name;
    // The glyph's ligature name in the font, e.g. "water_drop"; kept so the
    // table can be checked against the font itself.
    std::string_view materialName;
    // The glyph's private-use code point in the font.
    char32_t codepoint = 0;

    friend bool operator==(const SystemSymbol&, const SystemSymbol&) = default;
};

// Every name that can be drawn, sorted bytewise by name, each name once.
std::span<const SystemSymbol> systemSymbols();

// The UTF-8 text that draws the symbol in the Material Icons font; nullopt for
// a name outside the table, which draws nothing.
std::optional<std::string> materialIconText(std::string_view symbolName);

} // namespace tavrin
