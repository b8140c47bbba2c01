#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin::app {

// Pango markup that draws a habit's icon as the widget does: a symbol's
// glyph in the widget's symbol font, in `colour` (0xRRGGBB) when given, or
// the emoji itself.
std::string iconMarkup(std::string_view icon, int points,
                       std::optional<std::uint32_t> colour = std::nullopt);

} // namespace tavrin::app
