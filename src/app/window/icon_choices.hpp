#pragma once

#include "app/window/habit_editing.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tavrin::app {

// The symbol names the icon picker offers: exactly those the widget draws.
std::vector<std::string_view> drawableSymbolNames();

// The stored icon for what the picker holds: a symbol name the widget draws
// ("drop.fill" is "sf:drop.fill") or an emoji ("🏃" is "emoji:🏃"). Anything
// else, such as a symbol the widget cannot draw, is refused.
[[nodiscard]] Result<std::string, EditingFailure> iconFromChoice(std::string_view choice);

// The stored icon of a symbol name: "drop.fill" is "sf:drop.fill".
std::string symbolIcon(std::string_view name);

// What the picker shows for a stored icon: the inverse of iconFromChoice.
std::string choiceOfIcon(std::string_view icon);

// The text that draws the icon in the window: a symbol's glyph in the widget's
// symbol font (see `usesSymbolFont`), or the emoji itself.
std::string iconGlyph(std::string_view icon);
bool usesSymbolFont(std::string_view icon);

} // namespace tavrin::app
