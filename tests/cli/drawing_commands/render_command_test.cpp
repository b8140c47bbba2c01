/*
 * Draws widgets with the render command and checks the files by decoding them and looking at their
 * size and at single pixels. One test takes a position from the inspect command and looks for the
 * matching colour in the picture, which ties the two commands to the same layout. The others cover
 * the choice between PNG and SVG and the difference between wrong arguments and a file that cannot
 * be written. Pictures go to a directory separate from the container that holds the snapshot.
 */
#include "cli/drawing_commands/widget_container.hpp"
#include "face/visuals/inspected_view.hpp"
#include "support/files.hpp"
#include "toolkit/export/decoded_png.hpp"

#include <gtest/gtest.h>

#include <cstdint>

using namespace inspected_view;
using tavrin::testing::contentsOf;
using tavrin::testing::currentExample;
using tavrin::testing::decodePngFile;
using tavrin::testing::exampleNow;
using tavrin::testing::WidgetContainer;

TEST(RenderCommand, draws_every_family_in_both_appearances_at_the_scale_asked)
{
    WidgetContainer container;
    container.writeSnapshot(currentExample());
    struct Case {
        std::string family;
        std::uint32_t width;
        std::uint32_t height;
    };
    const Case cases[] = {{"small", 170, 170}, {"medium", 364, 170}, {"large", 364, 382}};
    for (const auto& item : cases) {
        // The type is spelled out as std::string so that the comparison with "light" below
        // compares characters; with auto it would compare pointers.
        for (const std::string appearance : {"light", "dark"}) {
            SCOPED_TRACE(item.family + " " + appearance);
            const auto out = container.output(item.family + "-" + appearance + ".png");
            const auto outcome =
                container.run({"render", "--family", item.family, "--appearance", appearance,
                               "--scale", "2", "--out", out.string(), "--now", exampleNow});
            // Decoding needs a finished file, so a failed run ends the test here with the
            // program's own message.
            ASSERT_EQ(outcome.exitStatus, 0) << outcome.standardError;
            const auto picture = decodePngFile(out);
            EXPECT_EQ(picture.header.width, item.width * 2);
            EXPECT_EQ(picture.header.height, item.height * 2);
            // At scale 2 this pixel lies one unit in from the top left corner, so the background
            // has to reach into the corner as well.
            EXPECT_EQ(picture.rgb(2, 2), appearance == "light" ? 0xFFFFFFu : 0x18181Bu)
                << "the background fills the widget";
        }
    }
}

TEST(RenderCommand, draws_what_inspect_lays_out)
{
    WidgetContainer container;
    container.writeSnapshot(currentExample());
    // Both commands get the same family, time and snapshot. With a different time the layouts
    // could differ and the position below would point at something else.
    const json widget = container.inspect({"--family", "large", "--now", exampleNow});
    const auto buttons = nodesOfType(widget["root"], "button");
    // "Journal", a done check habit of colour row 5, is the last row.
    const json journal = buttons.back();
    // Guards the choice of the last button: if the order of rows changes, the test stops here
    // instead of failing on a puzzling colour.
    ASSERT_EQ(journal["accessibilityLabel"], "Journal");
    // A point near the left edge of the button, inside its round control. It is in layout units,
    // which the comparison below multiplies by the scale: a button starting at 20 would give (20 +
    // 3) * 3 = pixel 69.
    const double x = journal["frame"][0].get<double>() + 3;
    const double y = journal["frame"][1].get<double>() + 11;

    const auto out = container.output("large.png");
    ASSERT_EQ(container
                  .run({"render", "--family", "large", "--scale", "3", "--out", out.string(),
                        "--now", exampleNow})
                  .exitStatus,
              0);
    EXPECT_EQ(decodePngFile(out).rgb(std::uint32_t(x * 3), std::uint32_t(y * 3)), 0xBF3328u)
        << "the filled circle of the done control, red";
}

TEST(RenderCommand, writes_svg_when_asked_or_named_so)
{
    WidgetContainer container;
    // Without --format the ending of the file name decides, so ".svg" is enough to get SVG.
    const auto named = container.output("widget.svg");
    ASSERT_EQ(container.run({"render", "--family", "medium", "--out", named.string()}).exitStatus,
              0);
    EXPECT_NE(contentsOf(named).find("<svg"), std::string::npos);
    // The ending ".picture" names no format, so the SVG found here is due to --format.
    const auto asked = container.output("widget.picture");
    ASSERT_EQ(
        container.run({"render", "--family", "small", "--format", "svg", "--out", asked.string()})
            .exitStatus,
        0);
    EXPECT_NE(contentsOf(asked).find("<svg"), std::string::npos);
    const auto png = container.output("widget.png");
    ASSERT_EQ(
        container
            .run({"render", "--family", "small", "--request", "placeholder", "--out", png.string()})
            .exitStatus,
        0);
    // The width of 170 is that of the small family itself, so the scale is 1 when none is given.
    EXPECT_EQ(decodePngFile(png).header.width, 170u);
}

TEST(RenderCommand, reports_usage_errors_and_unwritable_files)
{
    WidgetContainer container;
    // All cases that name a file share this path, so that one check after the loop covers them
    // together.
    const std::string out = container.output("widget.png").string();
    // The first two cases leave out one of the required options. Scales 0 and 9 lie on either side
    // of the accepted range, and the last size has a negative width.
    const std::vector<std::vector<std::string>> wrong = {
        {"render", "--family", "small"},
        {"render", "--out", out},
        {"render", "--family", "small", "--out", ""},
        {"render", "--family", "small", "--out", out, "--scale", "0"},
        {"render", "--family", "small", "--out", out, "--scale", "9"},
        {"render", "--family", "small", "--out", out, "--scale", "two"},
        {"render", "--family", "small", "--out", out, "--format", "jpeg"},
        {"render", "--family", "small", "--out", out, "--size", "-3x100"},
    };
    for (const auto& arguments : wrong) {
        const auto outcome = container.run(arguments);
        EXPECT_EQ(outcome.exitStatus, 2) << arguments.back();
        EXPECT_NE(outcome.standardError.find("Usage: tavrin-widget render"), std::string::npos);
    }
    // Arguments are refused before the output is opened, so not even an empty file is left behind.
    EXPECT_FALSE(std::filesystem::exists(out));

    // The arguments are valid here and the failure comes from writing, hence status 1 without the
    // usage text. The directory is not created on the way, and the message has to contain its
    // name.
    const auto missing = container.output("no-such-directory/widget.png");
    const auto outcome = container.run({"render", "--family", "small", "--out", missing.string()});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_NE(outcome.standardError.find("no-such-directory"), std::string::npos);
}
