#pragma once

// Building a view tree and laying it out against painting it, timed in the
// same iterations: the figure holds the first two to a tenth of the third.

#include "figure.hpp"
#include "platform/ui/export/render.hpp"
#include "platform/ui/layout/layout.hpp"

#include <chrono>
#include <vector>

namespace tavrin::bench {

inline double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

template <typename Build>
void reportBuildAndLayoutShareOfPaint(benchmark::State& state, Build&& build, WidgetFamily family,
                                      Appearance appearance, double scale)
{
    std::vector<double> building, layingOut, painting;
    for (auto _ : state) {
        const auto start = Clock::now();
        const ui::View view = build();
        const auto built = Clock::now();
        const auto laidOut = ui::layout(view, family);
        const auto placed = Clock::now();
        benchmark::DoNotOptimize(ui::rasterize(laidOut, appearance, scale));
        const auto painted = Clock::now();
        building.push_back(milliseconds(built - start));
        layingOut.push_back(milliseconds(placed - built));
        painting.push_back(milliseconds(painted - placed));
    }
    std::vector<double> both(building.size());
    for (std::size_t index = 0; index < both.size(); ++index)
        both[index] = building[index] + layingOut[index];
    reportFigure(state, median(both), median(painting), 0.10);
    state.counters["buildMs"] = median(building);
    state.counters["layoutMs"] = median(layingOut);
}

} // namespace tavrin::bench
