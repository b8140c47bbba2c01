#include "host/preferred_appearance.hpp"

namespace tavrin::host {

ui::Appearance preferredAppearance(std::optional<std::uint32_t> portalColorScheme,
                                   bool gtkPrefersDark, std::string_view gtkThemeName)
{
    if (portalColorScheme == 1u)
        return ui::Appearance::dark;
    if (portalColorScheme == 2u)
        return ui::Appearance::light;
    if (gtkPrefersDark || gtkThemeName.ends_with("-dark") || gtkThemeName.ends_with(":dark"))
        return ui::Appearance::dark;
    return ui::Appearance::light;
}

} // namespace tavrin::host
