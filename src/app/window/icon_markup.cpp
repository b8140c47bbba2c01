/*
 * Builds one Pango span per icon, in which only a symbol gets the font family and the colour.
 */
#include "app/window/icon_markup.hpp"

#include "app/window/icon_choices.hpp"
#include "core/symbols/system_symbols.hpp"

#include <fmt/format.h>
#include <glib.h>
#include <pango/pango.h>

namespace tavrin::app {

std::string iconMarkup(std::string_view icon, int points, std::optional<std::uint32_t> colour)
{
    // Escaped because the text lands inside markup; GLib allocates the copy, hence the g_free
    // below.
    char* glyph = g_markup_escape_text(iconGlyph(icon).c_str(), -1);
    // Padded to six digits: 0xFF00 gives #00FF00.
    const std::string foreground = colour ? fmt::format(" foreground=\"#{:06X}\"", *colour) : "";
    std::string markup =
        usesSymbolFont(icon)
            ? fmt::format("<span font_family=\"{}\" size=\"{}\"{}>{}</span>",
                          materialIconFontFamily, points * PANGO_SCALE, foreground, glyph)
            : fmt::format("<span size=\"{}\">{}</span>", points * PANGO_SCALE, glyph);
    g_free(glyph);
    return markup;
}

} // namespace tavrin::app
