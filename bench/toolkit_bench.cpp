/*
 * Times a frame the size of the large widget on its way through the toolkit, stage by stage and
 * then as a whole. largeScene composes the view from row and ring, layout places it, rasterize
 * paints it and encodePng compresses the pixels. Where a stage needs an input, it is prepared
 * before the timing loop, so that the loop holds that stage alone. The last benchmark hands the
 * scene to a shared helper that sets the whole frame against a direct drawing. All of them use the
 * same scene, so a change to it moves every figure here.
 */
#include "face/visuals/widget_size.hpp"
#include "figure.hpp"
#include "frame_stages.hpp"
#include "toolkit/export/png_encoder.hpp"
#include "toolkit/layout/layout.hpp"
#include "toolkit/paint/rasterize.hpp"
#include "toolkit/views/button.hpp"
#include "toolkit/views/image.hpp"
#include "toolkit/views/lists.hpp"
#include "toolkit/views/shape.hpp"
#include "toolkit/views/spacer.hpp"
#include "toolkit/views/stacks.hpp"
#include "toolkit/views/text.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

// A frame like the large widget, written with the toolkit alone: a header
// with a ring and two texts, a week strip of 14 labelled rings, a divider and
// nine rows of a glyph, a name, a count control (a ring with its number) and
// five history dots. 35 texts, 24 rings, 45 dots.
namespace {

using namespace tavrin;
using namespace tavrin::ui;

// The two values of a pair must keep the order used by the container background in largeScene:
// 0x18181B text goes with the 0xFFFFFF background, and 0xF4F4F5 text with the 0x18181B one.
// Swapped, the text would all but vanish into its background.
constexpr Color accent = Color::dynamic(0x65A30D, 0xC6F432);
constexpr Color foreground = Color::dynamic(0x18181B, 0xF4F4F5);
constexpr Color muted = Color::dynamic(0x52525B, 0xA1A1AA);
constexpr Color tint = Color::dynamic(0x4A55C9, 0x8E97F5);
constexpr Color wash = Color::dynamic(0xE5E7FB, 0x22264D);

StrokeStyle line(double width, LineCap cap)
{
    StrokeStyle style;
    style.lineWidth = width;
    style.lineCap = cap;
    return style;
}

// Lays a full circle at 18% opacity under an arc that covers `fraction` of it, from 0 to 1. The
// quarter turn back moves the point where the arc starts, and the round caps reach half a line
// width past its ends. A stroke straddles its path, so the padding of width / 2 keeps the outer
// half inside the frame: a width of 2.5 in a frame of 16 leaves a path 13.5 across.
View ring(double fraction, double width, Color color)
{
    return ZStack({
                      Circle().stroke(color.opacity(0.18), line(width, LineCap::butt)),
                      Circle()
                          .trim(0, fraction)
                          .stroke(color, line(width, LineCap::round))
                          .rotationEffect(Angle::degrees(-90)),
                  })
        .padding(width / 2);
}

// The index runs from 0 to 8 here, so the ring's fraction stays between 0 and 0.8 and its number
// between 0 and 24. In the button's frame of 22, a padding of 1.25 on each side leaves 19.5 for
// the ring, whose own padding brings its path down to 17.
View row(int index)
{
    const std::vector<std::string> history{"done", "missed", "done", "none", "slipped"};
    return HStack(
        VerticalAlignment::center, 10,
        {
            HStack(VerticalAlignment::center, 8,
                   {
                       ZStack({RoundedRectangle(6, RoundedCornerStyle::continuous).fill(wash),
                               Image::systemName("drop.fill")
                                   .font(Font::system(10, Font::Weight::semibold))
                                   .foregroundStyle(tint)})
                           .frame(20, 20),
                       Text("Habit number " + std::to_string(index))
                           .font(Font::system(12, Font::Weight::medium))
                           .foregroundStyle(foreground)
                           .lineLimit(1),
                       Spacer(4),
                       Button(ButtonAction{"ToggleHabitIntent", {{"day", std::int64_t(index)}}},
                              ZStack({ring(0.1 * index, 2.5, tint),
                                      Text(std::to_string(index * 3))
                                          .font(Font::system(9, Font::Weight::semibold,
                                                             Font::Design::rounded))
                                          .minimumScaleFactor(0.7)
                                          .foregroundStyle(foreground)})
                                  .padding(1.25)
                                  .frame(22, 22))
                           .buttonStyle(PlainButtonStyle()),
                   }),
            HStack(VerticalAlignment::center, 3,
                   {ForEach(history,
                            [](const std::string& word) {
                                // "none" still yields a dot, painted clear, so the five keep their
                                // places; "missed" is faint, and the other words, here "done" and
                                // "slipped", are solid.
                                return Circle()
                                    .fill(word == "none"
                                              ? Color::clear()
                                              : tint.opacity(word == "missed" ? 0.18 : 1))
                                    .frame(7, 7);
                            })}),
        });
}

View largeScene()
{
    std::vector<int> days(14);
    std::vector<int> rows(9);
    for (int index = 0; index < 14; ++index)
        days[std::size_t(index)] = index;
    for (int index = 0; index < 9; ++index)
        rows[std::size_t(index)] = index;
    return VStack(
               HorizontalAlignment::leading, 6,
               {
                   HStack(
                       VerticalAlignment::center, 12,
                       {
                           ZStack({ring(0.6, 48.0 / 11, accent),
                                   Text("60%")
                                       .font(Font::system(10.56, Font::Weight::semibold,
                                                          Font::Design::rounded))
                                       .monospacedDigit()})
                               .frame(48, 48),
                           VStack(
                               HorizontalAlignment::leading, 2,
                               {Text("Today").font(Font::system(15, Font::Weight::semibold)),
                                Text("3 of 5 done").font(Font::system(11)).foregroundStyle(muted)}),
                           Spacer(0),
                       }),
                   HStack(VerticalAlignment::center, 0,
                          {ForEach(
                              days,
                              [](int day) {
                                  // The letters run from 'M' to 'S' and start over at day 7; only
                                  // day 3, a 'P', takes the accent colour. The rings fill from 0
                                  // to 13/14, so the strip covers arcs from empty to nearly full.
                                  return VStack(HorizontalAlignment::center, 2,
                                                {Text(std::string(1, char('M' + day % 7)))
                                                     .font(Font::system(8, Font::Weight::semibold))
                                                     .foregroundStyle(day == 3 ? accent : muted),
                                                 ring(day / 14.0, 2.5, accent).frame(16, 16)})
                                      .frame(FlexibleFrame{std::nullopt, infinity, std::nullopt,
                                                           std::nullopt});
                              })}),
                   Divider(),
                   ForEach(rows, [](int index) { return row(index); }),
                   Spacer(0),
               })
        .padding(16)
        .containerBackground(ContainerBackgroundPlacement::widget, Alignment::center,
                             Color::dynamic(0xFFFFFF, 0x18181B))
        .widgetURL("tavrin://open");
}

// Pixels per unit of layout, shared by the paint, encode and whole-frame figures. Doubling it
// would give about four times as many pixels to paint and encode.
constexpr double scale = 2;
const Size largeSize = widgetSize(WidgetFamily::systemLarge);

void BM_ToolkitBuild(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(largeScene());
}
BENCHMARK(BM_ToolkitBuild)->Unit(benchmark::kMicrosecond);

void BM_ToolkitLayout(benchmark::State& state)
{
    const View view = largeScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(layout(view, WidgetFamily::systemLarge, largeSize));
}
BENCHMARK(BM_ToolkitLayout)->Unit(benchmark::kMicrosecond);

void BM_ToolkitPaint(benchmark::State& state)
{
    const auto laidOut = layout(largeScene(), WidgetFamily::systemLarge, largeSize, scale);
    for (auto _ : state)
        benchmark::DoNotOptimize(rasterize(laidOut, Appearance::light, scale));
}
BENCHMARK(BM_ToolkitPaint)->Unit(benchmark::kMicrosecond);

void BM_ToolkitEncodePng(benchmark::State& state)
{
    // The time to compress a PNG depends on its pixels, so a change to the scene's look can move
    // this figure with the encoder untouched.
    const auto image = rasterize(layout(largeScene(), WidgetFamily::systemLarge, largeSize),
                                 Appearance::light, scale);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodePng(image));
}
BENCHMARK(BM_ToolkitEncodePng)->Unit(benchmark::kMicrosecond);

// The whole scene, built, laid out and painted, against drawing it straight
// with Pango and Cairo: at most 1.25 times.
void figureToolkitSceneWholeVsFloor(benchmark::State& state)
{
    // The function goes in uncalled, as the helper has to build the scene itself for the building
    // to count.
    bench::reportWholeFrameAgainstFloor(state, largeScene, WidgetFamily::systemLarge,
                                        Appearance::light, scale);
}
BENCHMARK(figureToolkitSceneWholeVsFloor)
    ->Name("figureToolkitSceneWholeVsFloor/large")
    ->Unit(benchmark::kMillisecond);

} // namespace
