/*
 * Views are laid out on a small widget, rasterized in memory and judged by single pixels, by runs
 * of dark pixels or by whole buffers. Most tests go through a helper that centres the view on 100
 * × 100 points and paints at scale 2, so positions are written in points and converted on lookup.
 * The later tests follow text from layout into painting: it must look the same whether the painter
 * draws what layout set or sets it again, and matching scales must not shape a text twice.
 */
#include "toolkit/paint/painter.hpp"

#include "toolkit/paint/rasterize.hpp"
#include "toolkit/text/shaping_tally.hpp"
#include "toolkit/views/image.hpp"
#include "toolkit/views/shape.hpp"
#include "toolkit/views/spacer.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace tavrin;
using namespace tavrin::ui;

namespace {

// The first value applies in the light appearance and the second in the dark one: white paper or
// black.
constexpr Color paper = Color::dynamic(0xFFFFFF, 0x000000);
// Pixels are compared as alpha, red, green, blue from the highest byte down, so opaque red is
// 0xFFFF0000.
constexpr std::uint32_t white = 0xFFFFFFFF;

// The view centred on a 100 × 100 widget of paper colour, painted at scale 2.
RasterImage paintCentred(const View& view, Appearance appearance = Appearance::light)
{
    const auto result = layout(
        view.containerBackground(ContainerBackgroundPlacement::widget, Alignment::center, paper),
        WidgetFamily::systemSmall, {100, 100});
    return rasterize(result, appearance, 2);
}

// The pixel at a point, in points.
std::uint32_t pixel(const RasterImage& image, double x, double y)
{
    // The conversion truncates, so points a quarter off an edge pick the pixels on either side of
    // it: 29.75 becomes 59 and 30.25 becomes 60, while the edge at 30 points lies between those
    // two.
    return pixelAt(image, int(x * 2), int(y * 2));
}

// Sets width and cap and leaves the other stroke settings at their defaults.
StrokeStyle style(double width, LineCap cap)
{
    StrokeStyle stroke;
    stroke.lineWidth = width;
    stroke.lineCap = cap;
    return stroke;
}

} // namespace

TEST(Painter, resolves_a_colour_for_the_appearance_it_paints_in)
{
    const View dot = Circle().fill(Color::dynamic(0xFF0000, 0x00FF00)).frame(40, 40);
    const auto light = paintCentred(dot, Appearance::light);
    const auto dark = paintCentred(dot, Appearance::dark);
    EXPECT_EQ(pixel(light, 50, 50), 0xFFFF0000u);
    EXPECT_EQ(pixel(dark, 50, 50), 0xFF00FF00u);
    // Inside the frame's corner but outside the inscribed circle.
    EXPECT_EQ(pixel(light, 31, 31), white);
    // The corner shows the paper, which is dynamic as well and turns black here. The point lies 19
    // points from the centre on each axis, about 26.9 away, beyond the radius of 20.
    EXPECT_EQ(pixel(dark, 31, 31), 0xFF000000u);
    EXPECT_EQ(paintCentred(dot).width, 200);
}

TEST(Painter, a_transparent_colour_and_an_opacity_blend_with_what_is_behind)
{
    const auto clear = paintCentred(Circle().fill(Color::clear()).frame(40, 40));
    EXPECT_EQ(pixel(clear, 50, 50), white);
    const auto half = paintCentred(View(Color::srgb(0x000000).opacity(0.5)).frame(40, 40));
    // Black at half opacity over white is a grey, so one channel is enough. The tolerance of 1.5
    // allows for rounding around 255 / 2 = 127.5.
    const auto value = pixel(half, 50, 50) & 0xFF;
    EXPECT_NEAR(double(value), 127.5, 1.5);
}

TEST(Painter, a_stroke_border_stays_inside_its_frame_while_a_stroke_straddles_the_outline)
{
    constexpr Color ink = Color::srgb(0x0000FF);
    // Both strokes are 4 points wide on the same 40-point square. The border covers 30 to 34 at
    // the left edge, while the plain stroke is centred on the edge and covers 28 to 32.
    const auto border = paintCentred(RoundedRectangle(0).strokeBorder(ink, 4).frame(40, 40));
    const auto stroke = paintCentred(RoundedRectangle(0).stroke(ink, 4).frame(40, 40));
    // The frame spans 30 to 70 points.
    EXPECT_EQ(pixel(border, 29.75, 50), white);
    EXPECT_EQ(pixel(border, 30.25, 50), 0xFF0000FFu);
    EXPECT_EQ(pixel(border, 33.75, 50), 0xFF0000FFu);
    EXPECT_EQ(pixel(border, 34.25, 50), white);
    EXPECT_EQ(pixel(stroke, 28.25, 50), 0xFF0000FFu);
    EXPECT_EQ(pixel(stroke, 31.75, 50), 0xFF0000FFu);
    EXPECT_EQ(pixel(stroke, 32.25, 50), white);

    // The same rule on a curved outline, checked at the leftmost and the lowest point of the
    // circle.
    const auto ring = paintCentred(Circle().strokeBorder(ink, 4).frame(40, 40));
    EXPECT_EQ(pixel(ring, 30.75, 50), 0xFF0000FFu);
    EXPECT_EQ(pixel(ring, 29.75, 50), white);
    EXPECT_EQ(pixel(ring, 50, 69.25), 0xFF0000FFu);
    EXPECT_EQ(pixel(ring, 50, 70.25), white);
}

TEST(Painter, a_trim_to_a_quarter_turned_back_a_quarter_covers_only_the_top_right)
{
    constexpr Color ink = Color::srgb(0x00AA00);
    // The trimmed quarter runs from the rightmost point clockwise to the bottom, 0 to 90 degrees.
    // Turning it by -90 degrees moves it to -90 to 0, between the top and the right. Butt caps
    // keep the ink from running past either end.
    const auto image = paintCentred(Circle()
                                        .trim(0, 0.25)
                                        .stroke(ink, style(6, LineCap::butt))
                                        .rotationEffect(Angle::degrees(-90))
                                        .frame(60, 60));
    // Samples the middle of the 6-point stroke: the circle is centred at (50, 50) with a radius of
    // 30, half its frame.
    auto onCircle = [&](double degrees) {
        const double radians = degrees * std::numbers::pi / 180;
        return pixel(image, 50 + 30 * std::cos(radians), 50 + 30 * std::sin(radians));
    };
    // Angles grow clockwise on screen: -45 is the top right.
    EXPECT_EQ(onCircle(-45), 0xFF00AA00u);
    EXPECT_EQ(onCircle(-80), 0xFF00AA00u);
    EXPECT_EQ(onCircle(-10), 0xFF00AA00u);
    // Besides the other three quarters, 10 and -100 degrees lie 10 degrees past the two ends,
    // about 5 points along the arc, and catch a trim that is slightly too long.
    for (double degrees : {45.0, 135.0, -135.0, 10.0, -100.0})
        EXPECT_EQ(onCircle(degrees), white) << degrees;
}

TEST(Painter, round_caps_reach_past_the_end_of_a_trim_and_butt_caps_do_not)
{
    constexpr Color ink = Color::srgb(0x00AA00);
    // A round cap on an 8-point stroke reaches 4 points past the end, so the sample 2 points
    // before the start is well inside it.
    auto arc = [&](LineCap cap) {
        return paintCentred(Circle().trim(0, 0.25).stroke(ink, style(8, cap)).frame(60, 60));
    };
    // The arc starts at the rightmost point (80, 50) and runs down; 2 points
    // before its start lies inside a round cap only.
    EXPECT_EQ(pixel(arc(LineCap::round), 80, 48), 0xFF00AA00u);
    EXPECT_EQ(pixel(arc(LineCap::butt), 80, 48), white);
    EXPECT_EQ(pixel(arc(LineCap::butt), 80, 52), 0xFF00AA00u);
}

TEST(Painter, a_strikethrough_runs_through_the_whole_text_in_its_colour)
{
    // Length in pixels of the longest unbroken horizontal run of dark pixels in any row. Gaps
    // between letters reset the run, so it tells a line drawn through the text from the letters
    // themselves.
    auto longestRun = [](const RasterImage& image) {
        int longest = 0;
        for (int y = 0; y < image.height; ++y) {
            int run = 0;
            for (int x = 0; x < image.width; ++x) {
                run = (pixelAt(image, x, y) & 0xFFFFFF) < 0x404040 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    };
    // Narrow letters with spaces between them keep the runs of the plain text short.
    const View text = Text("i i i i i").font(Font::system(20)).foregroundStyle(Color::srgb(0));
    const auto plain = paintCentred(text);
    const auto struck = paintCentred(text.strikethrough());
    // At scale 2 these limits are 5 and 30 points, far enough apart that the exact glyph shapes do
    // not matter.
    EXPECT_LT(longestRun(plain), 10);
    EXPECT_GT(longestRun(struck), 60);
}

TEST(Painter, lines_of_a_wrapped_text_follow_its_multiline_alignment)
{
    // Ink extent of each 18-point line band of the text, in points.
    auto lineInk = [](const RasterImage& image, const LayoutResult& result) {
        // The text's frame is the first child of the root; its top and height decide where the
        // bands start and how many there are.
        const Rect frame = result.root.children.front().frame;
        std::vector<std::pair<double, double>> lines;
        // A band begins only while more than 10 points of the frame remain, so a sliver left at
        // the bottom by rounding is not counted as another line.
        for (double top = frame.y; top + 10 < frame.y + frame.height; top += 16 * 1.21) {
            // The starting values lie outside the image on opposite sides, so the first dark pixel
            // sets both edges.
            int left = image.width;
            int right = -1;
            for (int y = int(top * 2); y < int((top + 16 * 1.21) * 2) && y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    if ((pixelAt(image, x, y) & 0xFF) < 0x80) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            // The right edge is that of the last dark pixel, hence the added one: a last pixel of
            // 59 ends at 30 points.
            lines.emplace_back(left / 2.0, (right + 1) / 2.0);
        }
        return lines;
    };
    // Returns the layout rather than an image, because the checks need the text's frame as well as
    // its pixels.
    auto paragraph = [](TextAlignment alignment) {
        return layout(Text("WWW WW")
                          .font(Font::system(16))
                          .foregroundStyle(Color::srgb(0))
                          .multilineTextAlignment(alignment)
                          .frame(80, std::nullopt)
                          .containerBackground(ContainerBackgroundPlacement::widget,
                                               Alignment::center, paper),
                      WidgetFamily::systemSmall, {100, 100});
    };

    const auto centred = paragraph(TextAlignment::center);
    const auto centredLines = lineInk(rasterize(centred, Appearance::light, 2), centred);
    ASSERT_EQ(centredLines.size(), 2u);
    const Point middle = center(centred.root.children.front().frame);
    for (const auto& [left, right] : centredLines)
        EXPECT_NEAR((left + right) / 2, middle.x, 1.0);
    // The first line must be clearly wider than the second; with lines of equal width, centred and
    // leading text would look the same.
    EXPECT_GT(centredLines[0].second - centredLines[0].first,
              centredLines[1].second - centredLines[1].first + 10);

    const auto leading = paragraph(TextAlignment::leading);
    const auto leadingLines = lineInk(rasterize(leading, Appearance::light, 2), leading);
    ASSERT_EQ(leadingLines.size(), 2u);
    EXPECT_NEAR(leadingLines[0].first, leadingLines[1].first, 1.0);
    // Slightly looser than the check above, since a glyph's ink need not begin exactly at the edge
    // of its frame.
    EXPECT_NEAR(leadingLines[0].first, leading.root.children.front().frame.x, 1.5);
}

namespace {

// Texts set every way layout sets them: wrapped and aligned, cut to a line,
// struck through, with tabular digits, shrunk to fit, squeezed to no width
// beside a wide neighbour, and a symbol.
View textsOfEveryKind()
{
    // The green block is 100 points wide, as wide as the default size used by laidOutOnPaper, so
    // the text beside it is left with no room.
    return VStack(
        HorizontalAlignment::leading, 4,
        {
            Text("Read twenty pages of a novel before bed")
                .font(Font::system(13))
                .multilineTextAlignment(TextAlignment::center)
                .frame(90, std::nullopt),
            Text("A name far too long for one short line").lineLimit(1).frame(80, std::nullopt),
            Text("Skipped today").strikethrough(),
            Text("Struck in its own colour").strikethrough(true, Color::srgb(0xFF0000)),
            Text("12 / 30").monospacedDigit(),
            Text("10555").minimumScaleFactor(0.5).frame(20, 14),
            HStack(VerticalAlignment::center, 0,
                   {View(Color::srgb(0x00FF00)).frame(100, 10), Text("squeezed out")}),
            Image::systemName("drop.fill"),
        });
}

// The drawing scale goes to layout and is separate from the scale given to rasterize, which lets a
// test make the two agree or differ.
LayoutResult laidOutOnPaper(const View& view, double drawingScale, Size size = {100, 160})
{
    return layout(
        view.containerBackground(ContainerBackgroundPlacement::widget, Alignment::center, paper),
        WidgetFamily::systemSmall, size, drawingScale);
}

} // namespace

TEST(Painter, draws_the_texts_layout_set_at_its_scale_and_sets_them_again_at_another)
{
    for (const double scale : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        const auto kept =
            rasterize(laidOutOnPaper(textsOfEveryKind(), scale), Appearance::dark, scale);
        // Laid out for another scale, every text is set again while painting.
        const auto setAgain =
            rasterize(laidOutOnPaper(textsOfEveryKind(), scale + 0.5), Appearance::dark, scale);
        // Compares the whole buffers, so one differing pixel in any kind of text fails the round.
        EXPECT_EQ(kept.pixels, setAgain.pixels);
    }
}

TEST(Painter, a_frame_laid_out_and_painted_at_one_scale_shapes_each_text_once)
{
    // Laid out like the widget's rows: texts held to a line, beside others in
    // a row, and wrapped text in a frame of its own height.
    const View row = HStack(VerticalAlignment::center, 8,
                            {
                                Image::systemName("drop.fill"),
                                Text("Drink a great deal of water").lineLimit(1),
                                Spacer(4),
                                Text("12 / 30").monospacedDigit(),
                            });
    const View view = VStack(HorizontalAlignment::leading, 4,
                             {
                                 Text("Today").font(Font::system(15, Font::Weight::semibold)),
                                 Text("Skipped").strikethrough(),
                                 Text("Read twenty pages of a novel before bed")
                                     .multilineTextAlignment(TextAlignment::center)
                                     .frame(90, 80),
                                 row,
                             });
    // Has to exist before layout begins, because both layout and painting are to be counted.
    const ShapingTally tally;
    const auto image = rasterize(laidOutOnPaper(view, 2, {240, 200}), Appearance::light, 2);
    ASSERT_GT(image.width, 0);
    // Without this lower bound the equality below would also hold for a tally that counted
    // nothing.
    EXPECT_GE(tally.distinctSettings(), 7u);
    // Equal counts mean that no setting was made twice, neither within layout nor again by the
    // painter.
    EXPECT_EQ(tally.settings(), tally.distinctSettings());
    EXPECT_EQ(tally.textsSetAtSeveralSizes(), 0u);
}
