/*
 * Checks, row by row, how the portal's colour scheme and two GTK hints settle on a light or dark
 * appearance.
 */
#include "host/preferred_appearance.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::host;

TEST(PreferredAppearance, portal_choice_wins_and_no_preference_falls_back_to_gtk)
{
    using tavrin::Appearance;
    // Portal values 1 and 2 decide alone: 2 gives light although both GTK hints say dark. With 0,
    // 7 or no value the hints count, where "Adwaita-dark" and "Adwaita:dark" are dark but "Darkly"
    // is not.
    const struct {
        std::optional<std::uint32_t> portal;
        bool prefersDark;
        const char* theme;
        Appearance expected;
    } cases[] = {
        {1, false, "Adwaita", Appearance::dark},
        {2, true, "Adwaita-dark", Appearance::light},
        {0, true, "Adwaita", Appearance::dark},
        {0, false, "Adwaita", Appearance::light},
        {std::nullopt, false, "Adwaita-dark", Appearance::dark},
        {std::nullopt, false, "Adwaita:dark", Appearance::dark},
        {std::nullopt, false, "Darkly", Appearance::light},
        {std::nullopt, false, "", Appearance::light},
        {7, false, "Adwaita", Appearance::light},
    };
    for (const auto& [portal, prefersDark, theme, expected] : cases)
        EXPECT_EQ(preferredAppearance(portal, prefersDark, theme), expected)
            << (portal ? int(*portal) : -1) << ' ' << prefersDark << ' ' << theme;
}
