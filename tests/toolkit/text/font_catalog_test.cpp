#include "toolkit/text/font_catalog.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::ui;

TEST(FontCatalog, finds_the_faces_the_set_up_installs)
{
    const auto& catalog = fontCatalog();
    EXPECT_EQ(catalog.system, "Inter");
    EXPECT_EQ(catalog.rounded, "Comfortaa, Inter");
    EXPECT_EQ(catalog.symbols, "Material Icons");
    EXPECT_EQ(&familyList(catalog, Font::Design::standard), &catalog.system);
    EXPECT_EQ(&familyList(catalog, Font::Design::rounded), &catalog.rounded);
}
