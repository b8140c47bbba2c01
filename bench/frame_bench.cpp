// A frame of each family at scale 2, drawn from the example snapshot by the
// widget's own views: the whole frame, painting and PNG encoding, each held to
// its floor measured in the same iterations.

#include "core/model/widget_snapshot_coding.hpp"
#include "core/strings/widget_strings.hpp"
#include "face/layouts/tavrin_widget_view.hpp"
#include "face/visuals/widget_size.hpp"
#include "face/widget/static_configuration.hpp"
#include "face/widget/tavrin_widget.hpp"
#include "figure.hpp"
#include "frame_replay.hpp"
#include "frame_stages.hpp"
#include "toolkit/export/inspect.hpp"
#include "toolkit/export/png_encoder.hpp"
#include "toolkit/intl/number_format.hpp"
#include "toolkit/paint/rasterize.hpp"

#include <benchmark/benchmark.h>

#include <cairo.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tavrin;
using bench::Clock;
using bench::median;
using bench::milliseconds;

constexpr double scale = 2;
constexpr Appearance appearance = Appearance::light;

const TavrinWidgetEntry& exampleEntry()
{
    static const TavrinWidgetEntry entry = [] {
        std::ifstream file(TAVRIN_EXAMPLE_SNAPSHOT, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        auto snapshot = decodeWidgetSnapshot(bytes);
        if (!snapshot)
            throw std::runtime_error("cannot read " TAVRIN_EXAMPLE_SNAPSHOT);
        return TavrinWidgetEntry{currentDate(), TavrinWidgetState::ready(*std::move(snapshot))};
    }();
    return entry;
}

// The view tree the host lays out, built whole: the widget's content for the
// family, inside the host's margins unless the widget turns them off.
ui::View buildFrame(WidgetFamily family)
{
    static const bool margins = !TavrinWidget().body().contentMarginsAreDisabled();
    ui::Environment environment;
    environment.widgetFamily = family;
    const ui::View content = TavrinWidgetView{exampleEntry()}.body(environment);
    return margins ? content.padding(defaultContentMargin) : content;
}

// Built eagerly here, the tree must still be the one the configuration hands
// the host.
void checkSameFrame(benchmark::State& state, WidgetFamily family)
{
    const auto hosted = TavrinWidget().body().hostedContent(exampleEntry());
    if (ui::inspect(ui::layout(hosted, family, widgetSize(family)), appearance) !=
        ui::inspect(ui::layout(buildFrame(family), family, widgetSize(family)), appearance))
        state.SkipWithError("the eagerly built frame differs from the hosted one");
}

// A whole frame, built, laid out and painted, against the same scene drawn
// straight with Pango and Cairo: at most 1.25 times.
void figureFrameWholeVsFloor(benchmark::State& state, WidgetFamily widgetFamily)
{
    checkSameFrame(state, widgetFamily);
    bench::reportWholeFrameAgainstFloor(
        state, [&] { return buildFrame(widgetFamily); }, widgetFamily, appearance, scale);
}

// Painting against a straight Cairo and Pango replay of the same primitives:
// at most 1.2 times. The two alternate which goes first.
void figureFramePaintVsReplay(benchmark::State& state, WidgetFamily widgetFamily)
{
    const auto laidOut =
        ui::layout(buildFrame(widgetFamily), widgetFamily, widgetSize(widgetFamily), scale);
    const bench::FrameRecording recording(laidOut, appearance, scale);
    {
        // The replay must draw the very same picture.
        const auto ours = ui::rasterize(laidOut, appearance, scale);
        cairo_surface_t* replayed = recording.replay();
        const auto* pixels = cairo_image_surface_get_data(replayed);
        const int stride = cairo_image_surface_get_stride(replayed);
        long differing = 0;
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width * 4; ++x)
                differing += ours.pixels[std::size_t(y * ours.stride + x)] !=
                             pixels[std::size_t(y * stride + x)];
        cairo_surface_destroy(replayed);
        state.counters["differingBytes"] = double(differing);
    }
    bench::FigureTimes times;
    for (auto _ : state)
        times.measure(
            state, [&] { benchmark::DoNotOptimize(ui::rasterize(laidOut, appearance, scale)); },
            [&] { cairo_surface_destroy(recording.replay()); });
    times.report(state, 1.2);
}

// Encoding the painted frame against painting it: at most 1.5 times.
void figureFrameEncodeVsPaint(benchmark::State& state, WidgetFamily widgetFamily)
{
    const auto laidOut =
        ui::layout(buildFrame(widgetFamily), widgetFamily, widgetSize(widgetFamily), scale);
    std::vector<double> painting;
    std::vector<double> encoding;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto image = ui::rasterize(laidOut, appearance, scale);
        const auto painted = Clock::now();
        benchmark::DoNotOptimize(ui::encodePng(image));
        encoding.push_back(milliseconds(Clock::now() - painted));
        painting.push_back(milliseconds(painted - start));
    }
    bench::reportFigure(state, median(encoding), median(painting), 1.5);
}

// Not held to a goal of its own: the least any PNG writer pays, zlib's fastest
// level deflating the frame's rows (already unpremultiplied, as RGB) on one
// thread, against painting. Above 1.5, it shows that goal out of reach of
// deflate itself.
void figureFrameBareDeflateVsPaint(benchmark::State& state, WidgetFamily widgetFamily)
{
    const auto laidOut =
        ui::layout(buildFrame(widgetFamily), widgetFamily, widgetSize(widgetFamily), scale);
    const auto image = ui::rasterize(laidOut, appearance, scale);
    std::vector<Bytef> rows;
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            image.pixels.data() + std::size_t(y) * std::size_t(image.stride));
        for (int x = 0; x < image.width; ++x)
            for (int shift : {16, 8, 0})
                rows.push_back(Bytef(row[x] >> shift));
    }
    std::vector<Bytef> deflated(compressBound(uLong(rows.size())));
    constexpr int fastestLevel = 1;
    bench::FigureTimes times;
    for (auto _ : state)
        times.measure(
            state,
            [&] {
                uLongf length = uLongf(deflated.size());
                benchmark::DoNotOptimize(compress2(deflated.data(), &length, rows.data(),
                                                   uLong(rows.size()), fastestLevel));
            },
            [&] { benchmark::DoNotOptimize(ui::rasterize(laidOut, appearance, scale)); });
    times.report(state, 0);
}

cairo_status_t countBytes(void* closure, const unsigned char*, unsigned int length)
{
    *static_cast<std::size_t*>(closure) += length;
    return CAIRO_STATUS_SUCCESS;
}

// The PNG's size in kilobytes against Cairo's own writer at its defaults: at
// most 1.2 times. Both writers' times are kept as well.
void figureFramePngSize(benchmark::State& state, WidgetFamily widgetFamily)
{
    auto image =
        ui::rasterize(ui::layout(buildFrame(widgetFamily), widgetFamily, widgetSize(widgetFamily)),
                      appearance, scale);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        image.pixels.data(), CAIRO_FORMAT_ARGB32, image.width, image.height, image.stride);
    std::size_t oursBytes = 0;
    std::size_t cairoBytes = 0;
    bench::FigureTimes times;
    for (auto _ : state)
        times.measure(
            state, [&] { oursBytes = ui::encodePng(image).bytes.size(); },
            [&] {
                cairoBytes = 0;
                cairo_surface_write_to_png_stream(surface, countBytes, &cairoBytes);
            });
    cairo_surface_destroy(surface);
    // The writers' times stay beside the sizes the figure compares.
    times.report(state, 1.2);
    state.counters["oursMs"] = state.counters["ours"];
    state.counters["cairoMs"] = state.counters["floor"];
    bench::reportFigure(state, double(oursBytes) / 1024, double(cairoBytes) / 1024, 1.2,
                        bench::Unit::kilobytes);
}

// Not a figure: the large frame encoded at each compression level, zlib
// strategy and thread count, for choosing the encoder's settings by size and
// time.
void pngEncodingChoice(benchmark::State& state, ui::PngEncoding encoding)
{
    const auto image =
        ui::rasterize(ui::layout(buildFrame(WidgetFamily::systemLarge), WidgetFamily::systemLarge,
                                 widgetSize(WidgetFamily::systemLarge)),
                      appearance, scale);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = ui::encodePng(image, encoding).bytes.size();
    state.counters["KB"] = double(bytes) / 1024;
}

// Not figures: what a frame pays for each localised text and each number it
// formats, since every one looks up the catalogue or makes an ICU formatter.
void catalogueLookupPerString(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WidgetStrings::localized("widget.today"));
}
BENCHMARK(catalogueLookupPerString)->Unit(benchmark::kMicrosecond);

void percentFormatterPerNumber(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(formatPercent(0.33));
}
BENCHMARK(percentFormatterPerNumber)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    using Figure = void (*)(benchmark::State&, WidgetFamily);
    const std::pair<const char*, Figure> figures[] = {
        {"figureFrameWholeVsFloor", figureFrameWholeVsFloor},
        {"figureFramePaintVsReplay", figureFramePaintVsReplay},
        {"figureFrameEncodeVsPaint", figureFrameEncodeVsPaint},
        {"figureFrameBareDeflateVsPaint", figureFrameBareDeflateVsPaint},
        {"figureFramePngSize", figureFramePngSize},
    };
    const std::pair<const char*, WidgetFamily> families[] = {
        {"small", WidgetFamily::systemSmall},
        {"medium", WidgetFamily::systemMedium},
        {"large", WidgetFamily::systemLarge},
    };
    for (const auto& [figure, run] : figures)
        for (const auto& [name, widgetFamily] : families)
            benchmark::RegisterBenchmark((std::string(figure) + "/" + name).c_str(), run,
                                         widgetFamily)
                ->Unit(benchmark::kMillisecond);
    for (int level : {1, 2, 3, 4, 6})
        for (int strategy : {0, 1, 3})
            for (unsigned threads : {1u, 2u})
                benchmark::RegisterBenchmark(
                    ("pngEncodingChoice/large/level:" + std::to_string(level) + "/strategy:" +
                     std::to_string(strategy) + "/threads:" + std::to_string(threads))
                        .c_str(),
                    pngEncodingChoice, ui::PngEncoding{level, strategy, threads})
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(0.05);
    return true;
}();

} // namespace
