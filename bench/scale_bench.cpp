// How a timeline request grows with the snapshot's habits and with the parked
// presses: the request at a size against the same request at a tenth of it.
// Growing linearly gives 10; the goal is at most 12. Each size is a row, so
// the table prints the curve.

#include "core/timeline/tavrin_widget_provider.hpp"
#include "figure.hpp"
#include "parked_container.hpp"

using namespace tavrin;
using namespace tavrin::bench;

namespace {

constexpr double mostGrowthForTenTimes = 12;
constexpr int tenth = 10;

void timeTenTimes(benchmark::State& state, const ParkedContainer& whole,
                  const ParkedContainer& aTenth)
{
    TavrinWidgetProvider wholeProvider(FileManager::withContainer(whole.path()));
    TavrinWidgetProvider tenthProvider(FileManager::withContainer(aTenth.path()));
    TimelineProviderContext context;
    FigureTimes times;
    for (auto _ : state)
        times.measure(
            state, [&] { benchmark::DoNotOptimize(requestTimeline(wholeProvider, context)); },
            [&] { benchmark::DoNotOptimize(requestTimeline(tenthProvider, context)); });
    times.report(state, mostGrowthForTenTimes);
}

void figureScaleTimelineHabits(benchmark::State& state)
{
    const auto habits = std::size_t(state.range(0));
    timeTenTimes(state, ParkedContainer::withPresses(0, habits),
                 ParkedContainer::withPresses(0, habits / tenth));
}
BENCHMARK(figureScaleTimelineHabits)
    ->Arg(100)
    ->Arg(1'000)
    ->MinTime(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void figureScaleTimelineQueue(benchmark::State& state)
{
    const int presses = int(state.range(0));
    timeTenTimes(state, ParkedContainer::withPresses(presses),
                 ParkedContainer::withPresses(presses / tenth));
}
BENCHMARK(figureScaleTimelineQueue)
    ->Arg(1'000)
    ->Arg(10'000)
    ->MinTime(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
