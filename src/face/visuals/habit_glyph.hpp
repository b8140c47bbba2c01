#pragma once

#include "core/model/widget_snapshot.hpp"
#include "toolkit/views/view.hpp"

#include <string_view>

namespace tavrin {

// A habit's icon on a rounded tile in the habit's pale colour: an emoji for
// "emoji:" icons, a system symbol for every other icon.
struct HabitGlyph {
    WidgetHabit habit; // only `icon` and `colorIndex` are read
    double side = 0;   // edge of the square tile, in points

    ui::View body() const;
};

// How an icon is shown, decided by its first user-perceived characters.
struct GlyphContent {
    enum class Scheme { emoji, systemSymbol };

    Scheme scheme = Scheme::systemSymbol;
    // The emoji text, or the symbol name.
    std::string_view content;

    friend bool operator==(const GlyphContent&, const GlyphContent&) = default;
};

// "emoji:" followed by the emoji, or anything else, taken to be "sf:" and a
// symbol name; the first three characters are dropped without being looked at.
GlyphContent glyphContent(std::string_view icon);

} // namespace tavrin
