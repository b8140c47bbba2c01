#pragma once

// A whole frame (building the view tree, layout and painting) against its
// floor, the same scene drawn with nothing but Pango and Cairo, each text
// shaped once: timed alternately in the same iterations.

#include "face/visuals/widget_size.hpp"
#include "figure.hpp"
#include "frame_replay.hpp"
#include "toolkit/layout/layout.hpp"
#include "toolkit/paint/rasterize.hpp"
#include "toolkit/text/pango_text_measurer.hpp"

#include <chrono>
#include <vector>

namespace tavrin::bench {

inline double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// How many times layout sets each text of the frame with Pango.
inline double textsSetPerText(const ui::LayoutResult& laidOut, std::size_t textsSet)
{
    std::size_t texts = 0;
    auto count = [&](const auto& self, const ui::PlacedNode& node) -> void {
        texts += std::holds_alternative<ui::PlacedText>(node.content) ? 1 : 0;
        for (const auto& child : node.children)
            self(self, child);
    };
    count(count, laidOut.root);
    return texts ? double(textsSet) / double(texts) : 0;
}

template <typename Build>
void reportWholeFrameAgainstFloor(benchmark::State& state, Build&& build, WidgetFamily family,
                                  Appearance appearance, double scale)
{
    const auto reference = ui::layout(build(), family, widgetSize(family));
    const FrameRecording floor(reference, appearance, scale);
    {
        ui::Environment environment;
        environment.widgetFamily = family;
        const ui::PangoTextMeasurer measurer;
        const auto counted = ui::layout(build(), widgetSize(family), environment, measurer);
        state.counters["layoutSetsPerText"] = textsSetPerText(counted, measurer.textsSet());
    }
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
        const auto laidOut = ui::layout(view, family, widgetSize(family));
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
