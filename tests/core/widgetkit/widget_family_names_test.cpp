/*
 * Checks that the table of widget family names reads the same in both directions, is case
 * sensitive, and gives empty results for what it lacks.
 */
#include "core/widgetkit/widget_family_names.hpp"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(WidgetFamilyNames, each_desktop_family_has_one_name_and_no_other_family_has_one)
{
    for (const auto& [name, family] : familyNames) {
        EXPECT_EQ(familyNamed(name), family);
        EXPECT_EQ(nameOf(family), name);
    }
    EXPECT_EQ(familyNamed("medium"), WidgetFamily::systemMedium);
    EXPECT_EQ(nameOf(WidgetFamily::systemExtraLarge), "");
    EXPECT_EQ(familyNamed("Small"), std::nullopt);
    EXPECT_EQ(familyNamed(""), std::nullopt);
}
