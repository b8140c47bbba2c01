/*
 * Picks light or dark from the desktop's hints, the first decisive one winning.
 */
#include "host/preferred_appearance.hpp"

namespace tavrin::host {

Appearance preferredAppearance(std::optional<std::uint32_t> portalColorScheme, bool gtkPrefersDark,
                               std::string_view gtkThemeName)
{
    if (portalColorScheme == 1u)
        return Appearance::dark;
    if (portalColorScheme == 2u)
        return Appearance::light;
    // Reached when the portal gives no value or one other than 1 and 2. The suffixes are matched
    // case-sensitively.
    if (gtkPrefersDark || gtkThemeName.ends_with("-dark") || gtkThemeName.ends_with(":dark"))
        return Appearance::dark;
    return Appearance::light;
}

} // namespace tavrin::host
