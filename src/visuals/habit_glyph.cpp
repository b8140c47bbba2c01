/*
 * Draws a habit's icon on a rounded square in the habit's soft colour. `glyphContent` splits the
 * icon string into a scheme and what follows it, and `body` shows the latter as emoji text or as a
 * named symbol. The measures are fractions of `side`, so the glyph scales as a whole: at 20 the
 * corners are 6, the emoji font 11.2 and the symbol font 10.
 */
#include "visuals/habit_glyph.hpp"

#include "palette/palette.hpp"
#include "platform/intl/grapheme.hpp"
#include "platform/ui/views/image.hpp"
#include "platform/ui/views/shape.hpp"
#include "platform/ui/views/stacks.hpp"
#include "platform/ui/views/text.hpp"

#include <string>

namespace tavrin {

namespace {

constexpr std::string_view emojiPrefix = "emoji:";
// The other scheme's prefix, "sf:", is only ever counted, never compared.
constexpr std::size_t symbolPrefixLength = 3;

} // namespace

GlyphContent glyphContent(std::string_view icon)
{
    // The prefix is measured in characters, as the dropping is, not in bytes.
    if (hasCharacterPrefix(icon, emojiPrefix))
        return {GlyphContent::Scheme::emoji,
                dropLeadingCharacters(icon, characterCount(emojiPrefix))};
    // Everything else is taken as a symbol: "sf:drop.fill" gives "drop.fill".
    return {GlyphContent::Scheme::systemSymbol, dropLeadingCharacters(icon, symbolPrefixLength)};
}

ui::View HabitGlyph::body() const
{
    using namespace ui;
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
