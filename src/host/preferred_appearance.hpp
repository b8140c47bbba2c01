#pragma once

#include "core/foundation/color.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavrin::host {

// The desktop's light or dark preference: the portal's "color-scheme" when it
// states one (1 prefers dark, 2 light, 0 none), otherwise GTK's
// "gtk-application-prefer-dark-theme", otherwise a theme named dark
// ("Adwaita-dark", "Adwaita:dark").
Appearance preferredAppearance(std::optional<std::uint32_t> portalColorScheme, bool gtkPrefersDark,
                               std::string_view gtkThemeName);

} // namespace tavrin::host
