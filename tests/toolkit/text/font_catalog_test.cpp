/*
 * Checks which font families the catalog settles on, first with the fonts installed on the machine
 * and then in a child process whose Fontconfig configuration offers DejaVu alone. The second case
 * runs apart because the environment has to be set before the catalog is first asked for.
 */
#include "toolkit/text/font_catalog.hpp"

#include "support/temporary_directory.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::ui;
using tavrin::testing::TemporaryDirectory;

TEST(FontCatalog, finds_the_faces_the_set_up_installs)
{
    const auto& catalog = fontCatalog();
    EXPECT_EQ(catalog.system, "Inter");
    EXPECT_EQ(catalog.rounded, "Comfortaa, Inter");
    EXPECT_EQ(catalog.symbols, "Material Icons");
    // Comparing addresses shows that familyList hands back the catalog's own string, not an equal
    // copy.
    EXPECT_EQ(&familyList(catalog, Font::Design::standard), &catalog.system);
    EXPECT_EQ(&familyList(catalog, Font::Design::rounded), &catalog.rounded);
}

// Without the widget's faces (a configuration that knows DejaVu alone), each
// is reported once and replaced, and nothing else is taken for them.
TEST(FontCatalog, a_missing_face_is_reported_and_replaced)
{
    // The threadsafe style starts the test binary again for the child, so it inherits no
    // Fontconfig state left by an earlier test in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TemporaryDirectory directory;
    const auto configuration = directory.write(
        "fonts.conf", "<?xml version=\"1.0\"?><fontconfig>"
                      "<dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>" +
                          (directory / "cache").string() + "</cachedir></fontconfig>");
    EXPECT_EXIT(
        {
            ::setenv("FONTCONFIG_FILE", configuration.c_str(), 1);
            const auto& catalog = fontCatalog();
            std::exit(catalog.system == "sans-serif" && catalog.rounded == "sans-serif" &&
                              catalog.symbols.empty()
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0),
        "font \"Noto Color Emoji\" is not installed.*\n.*font \"Inter\" is not installed.*\n"
        ".*font \"Comfortaa\" is not installed.*\n.*font \"Material Icons\" is not installed");
}
