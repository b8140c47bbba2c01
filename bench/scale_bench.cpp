// How a timeline request, and a whole render (the request, then the large
// widget built, laid out and painted at scale 2, as `render` and the host's
// repaint do it), grow with the snapshot's habits and with the parked
// presses: each at a size against the same at a tenth of it. Growing
// linearly gives 10; the goal is at most 12. Each size is a row, so the table
// prints the curve.

#include "core/timeline/tavrin_widget_provider.hpp"
#include "face/visuals/widget_size.hpp"
#include "face/widget/tavrin_widget.hpp"
#include "figure.hpp"
#include "parked_container.hpp"
#include "toolkit/layout/layout.hpp"
#include "toolkit/paint/rasterize.hpp"

#include <cstdint>
#include <tuple>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

constexpr double mostGrowthForTenTimes = 12;
constexpr int tenth = 10;

constexpr auto renderedFamily = WidgetFamily::systemLarge;
constexpr double renderedScale = 2;

enum class Work { timeline, render };

// The picture is thrown away: what grows is the work to reach it.
void runOnce(Work work, const TavrinWidgetProvider& provider,
             const TimelineProviderContext& context)
{
    auto timeline = requestTimeline(provider, context);
    if (work == Work::timeline || !timeline || timeline->entries.empty()) {
        benchmark::DoNotOptimize(timeline);
        return;
    }
    const auto content = TavrinWidget().body().hostedContent(timeline->entries.front());
    benchmark::DoNotOptimize(ui::rasterize(
        ui::layout(content, renderedFamily, widgetSize(renderedFamily), renderedScale),
        Appearance::light, renderedScale));
}

void timeTenTimes(benchmark::State& state, Work work, const ParkedContainer& whole,
                  const ParkedContainer& aTenth)
{
    TavrinWidgetProvider wholeProvider(FileManager::withContainer(whole.path()));
    TavrinWidgetProvider tenthProvider(FileManager::withContainer(aTenth.path()));
    TimelineProviderContext context;
    FigureTimes times;
    for (auto _ : state)
        times.measure(
            state, [&] { runOnce(work, wholeProvider, context); },
            [&] { runOnce(work, tenthProvider, context); });
    times.report(state, mostGrowthForTenTimes);
}

void habitsTenTimes(benchmark::State& state, Work work)
{
    const auto habits = std::size_t(state.range(0));
    timeTenTimes(state, work, ParkedContainer::withPresses(0, habits),
                 ParkedContainer::withPresses(0, habits / tenth));
}

void queueTenTimes(benchmark::State& state, Work work)
{
    const int presses = int(state.range(0));
    timeTenTimes(state, work, ParkedContainer::withPresses(presses),
                 ParkedContainer::withPresses(presses / tenth));
}

const bool registered = [] {
    using Curve = void (*)(benchmark::State&, Work);
    const std::tuple<const char*, Curve, Work, std::vector<std::int64_t>> curves[] = {
        {"figureScaleTimelineHabits", habitsTenTimes, Work::timeline, {100, 1'000}},
        {"figureScaleTimelineQueue", queueTenTimes, Work::timeline, {1'000, 10'000}},
        {"figureScaleRenderHabits", habitsTenTimes, Work::render, {100, 1'000}},
        {"figureScaleRenderQueue", queueTenTimes, Work::render, {1'000, 10'000}},
    };
    for (const auto& [name, curve, work, sizes] : curves) {
        auto* benchmark = benchmark::RegisterBenchmark(name, curve, work);
        for (const auto size : sizes)
            benchmark->Arg(size);
        benchmark->MinTime(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
