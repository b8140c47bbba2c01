/*
 * Turns a habit's icon string into a tile. glyphContent splits the string into a scheme and the
 * text behind the prefix, and the body draws that text as an emoji or uses it as a symbol's name,
 * with the corner and font sizes as shares of the tile's side.
 */
#include "face/visuals/habit_glyph.hpp"

#include "core/palette/palette.hpp"
#include "toolkit/intl/grapheme.hpp"
#include "toolkit/views/image.hpp"
#include "toolkit/views/shape.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

#include <string>

namespace tavrin {

namespace {

constexpr std::string_view emojiPrefix = "emoji:";
// The other scheme's prefix, "sf:", is only ever counted, never compared.
constexpr std::size_t symbolPrefixLength = 3;

} // namespace

GlyphContent glyphContent(std::string_view icon)
{
    if (hasCharacterPrefix(icon, emojiPrefix))
        return {GlyphContent::Scheme::emoji,
                dropLeadingCharacters(icon, characterCount(emojiPrefix))};
    // "sf:star.fill" gives "star.fill", but an icon without a prefix is shortened too: "star.fill"
    // gives "r.fill".
    return {GlyphContent::Scheme::systemSymbol, dropLeadingCharacters(icon, symbolPrefixLength)};
}

ui::View HabitGlyph::body() const
{
    using namespace ui;
    // The content is a string_view rather than a copy, so it must not outlive the icon's text; the
    // views below get strings of their own.
    const GlyphContent shown = glyphContent(habit.icon);
    return ZStack(Alignment::center,
                  {
                      RoundedRectangle(Size{side * 0.3, side * 0.3}, RoundedCornerStyle::continuous)
                          .fill(Palette::habitSoftColor(habit.colorIndex)),
                      shown.scheme == GlyphContent::Scheme::emoji
                          ? View(Text(std::string(shown.content)).font(Font::system(side * 0.56)))
                          : Image::systemName(std::string(shown.content))
                                .font(Font::system(side * 0.5, Font::Weight::semibold))
                                .foregroundStyle(Palette::habitColor(habit.colorIndex)),
                  })
        .frame(side, side, Alignment::center);
}

} // namespace tavrin
