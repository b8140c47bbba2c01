/*
 * Runs the whole path from a view to a file on disk. `render` writes the medium scene as PNG and
 * SVG into a temporary directory, and the tests read the files back, checking a few pixels of the
 * one and some markup of the other. `render` reports failure through its return value, where
 * `std::nullopt` means success.
 */
#include "toolkit/export/render.hpp"

#include "support/temporary_directory.hpp"
#include "toolkit/export/decoded_png.hpp"
#include "toolkit/views/medium_scene.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tavrin;
using namespace tavrin::ui;
using tavrin::testing::contentsOf;
using tavrin::testing::decodePngFile;
using tavrin::testing::TemporaryDirectory;

namespace {

const View mediumScene = scene::Medium{scene::sampleRows()};

} // namespace

TEST(Render, writes_the_medium_scene_as_png_and_svg_in_both_appearances)
{
    TemporaryDirectory directory;
    struct Case {
        Appearance appearance;
        std::uint32_t background;
        std::uint32_t doneControl;
    };
    // The file names are the same for both appearances, so the dark pass writes over the light
    // pass's files; each file is read before the next pass begins.
    for (const auto& c : {Case{Appearance::light, 0xFFFFFF, 0x0F7F73},
                          Case{Appearance::dark, 0x18181B, 0x3FD1BE}}) {
        SCOPED_TRACE(c.appearance == Appearance::dark ? "dark" : "light");
        const auto png = directory.path() / "medium.png";
        ASSERT_EQ(render(mediumScene, WidgetFamily::systemMedium, scene::mediumSize,
                         {c.appearance, 2, ImageFormat::png, {}}, png),
                  std::nullopt);
        const auto decoded = decodePngFile(png);
        // At scale 2 the 364 by 170 points become 728 by 340 pixels, which makes 727, 339 the last
        // pixel. The background has to reach that corner too.
        ASSERT_EQ(decoded.header.width, 728u);
        ASSERT_EQ(decoded.header.height, 340u);
        EXPECT_EQ(decoded.rgb(4, 4), c.background);
        EXPECT_EQ(decoded.rgb(727, 339), c.background);
        // The first row's done control, 3 points into its 22-point circle.
        EXPECT_EQ(decoded.rgb(2 * 331, 2 * 25), c.doneControl);

        const auto svg = directory.path() / "medium.svg";
        ASSERT_EQ(render(mediumScene, WidgetFamily::systemMedium, scene::mediumSize,
                         {c.appearance, 1, ImageFormat::svg, {}}, svg),
                  std::nullopt);
        // The SVG is asked for at scale 1, so its width and height equal the size in points.
        const std::string document = contentsOf(svg);
        EXPECT_NE(document.find("<svg"), std::string::npos);
        EXPECT_NE(document.find("width=\"364\""), std::string::npos);
        EXPECT_NE(document.find("height=\"170\""), std::string::npos);
        EXPECT_NE(document.find("</svg>"), std::string::npos);
    }
}

TEST(Render, a_path_that_cannot_be_written_is_an_error_not_a_crash)
{
    const auto error = render(mediumScene, WidgetFamily::systemMedium, scene::mediumSize, {},
                              "/nonexistent-directory-for-tavrin/picture.png");
    // The error must exist before its description is read below, hence an assertion that ends the
    // test.
    ASSERT_TRUE(error);
    EXPECT_NE(error->description.find("/nonexistent-directory-for-tavrin/picture.png"),
              std::string::npos);
}
