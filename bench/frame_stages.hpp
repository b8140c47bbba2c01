#pragma once

// A whole frame (building the view tree, layout and painting) against its
// floor, the same scene drawn with nothing but Pango and Cairo, each text
// shaped once: timed alternately in the same iterations.

#include "face/visuals/widget_size.hpp"
#include "figure.hpp"
#include "frame_replay.hpp"
#include "toolkit/layout/layout.hpp"
#include "toolkit/paint/rasterize.hpp"
#include "toolkit/text/shaping_tally.hpp"

#include <chrono>
#include <vector>

namespace tavrin::bench {

inline double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// How often one whole frame, laid out and painted, shapes each distinct text
// (its text, font, size and wrapping width) with Pango: at most once. A text
// fitted by trying scales is a distinct text at each scale tried, and its
// settings are counted apart as well.
template <typename Build>
void reportShapingsPerText(benchmark::State& state, Build&& build, WidgetFamily family,
                           Appearance appearance, double scale)
{
    const ui::View view = build();
    const ui::ShapingTally tally;
    benchmark::DoNotOptimize(
        ui::rasterize(ui::layout(view, family, widgetSize(family), scale), appearance, scale));
    const auto distinct = tally.distinctSettings();
    state.counters["shapingsPerText"] = distinct ? double(tally.settings()) / double(distinct) : 0;
    state.counters["shapingsGoal"] = 1;
    state.counters["textsFittedAtSeveralSizes"] = double(tally.textsSetAtSeveralSizes());
    state.counters["shapingsOfFittedTexts"] = double(tally.settingsOfTextsAtSeveralSizes());
}

template <typename Build>
void reportWholeFrameAgainstFloor(benchmark::State& state, Build&& build, WidgetFamily family,
                                  Appearance appearance, double scale)
{
    const auto reference = ui::layout(build(), family, widgetSize(family), scale);
    const FrameRecording floor(reference, appearance, scale);
    reportShapingsPerText(state, build, family, appearance, scale);
    std::vector<double> building, layingOut, painting, whole, floors;
    bool floorFirst = true;
    for (auto _ : state) {
        auto replay = [&] {
            const auto start = Clock::now();
            cairo_surface_destroy(floor.replay());
            floors.push_back(milliseconds(Clock::now() - start));
        };
        if (floorFirst)
            replay();
        const auto start = Clock::now();
        const ui::View view = build();
        const auto built = Clock::now();
        const auto laidOut = ui::layout(view, family, widgetSize(family), scale);
        const auto placed = Clock::now();
        benchmark::DoNotOptimize(ui::rasterize(laidOut, appearance, scale));
        const auto painted = Clock::now();
        if (!floorFirst)
            replay();
        floorFirst = !floorFirst;
        building.push_back(milliseconds(built - start));
        layingOut.push_back(milliseconds(placed - built));
        painting.push_back(milliseconds(painted - placed));
        whole.push_back(milliseconds(painted - start));
        state.SetIterationTime(whole.back() / 1e3);
    }
    reportFigure(state, median(whole), median(floors), 1.25);
    state.counters["buildMs"] = median(building);
    state.counters["layoutMs"] = median(layingOut);
    state.counters["paintMs"] = median(painting);
}

} // namespace tavrin::bench
