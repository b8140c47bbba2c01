#pragma once

// A figure is one benchmark whose name starts with "figure": ours and its
// floor timed alternately in the same iterations, reported through the
// counters scripts/bench.sh turns into its table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace tavrin::bench {

using Clock = std::chrono::steady_clock;

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

template <typename Run> double secondsOf(Run&& run)
{
    auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What "ours" and "floor" count; the table shows it beside them.
enum class Unit { milliseconds, kilobytes, megabytes };

// The counters of the table: "ours" and "floor", their "ratio", the "goal" the
// ratio must not exceed (none when 0), and their "unit".
inline void reportFigure(benchmark::State& state, double ours, double floor, double goal,
                         Unit unit = Unit::milliseconds)
{
    state.counters["ours"] = ours;
    state.counters["floor"] = floor;
    state.counters["ratio"] = floor > 0 ? ours / floor : 0;
    if (goal > 0)
        state.counters["goal"] = goal;
    state.counters["unit"] = double(unit);
}

// A figure without a floor: the amount itself is held to the goal.
inline void reportAmount(benchmark::State& state, double amount, double goal, Unit unit)
{
    reportFigure(state, amount, 0, goal, unit);
    state.counters["ratio"] = amount;
}

// Times ours and the floor once per iteration, alternating which goes first
// so neither always finds the caches warmed by the other. Medians, because a
// shared machine adds the odd long pause to either side.
class FigureTimes {
public:
    template <typename Ours, typename Floor>
    void measure(benchmark::State& state, Ours&& runOurs, Floor&& runFloor)
    {
        double ours = 0, floor = 0;
        if (m_floorFirst) {
            floor = secondsOf(runFloor);
            ours = secondsOf(runOurs);
        } else {
            ours = secondsOf(runOurs);
            floor = secondsOf(runFloor);
        }
        m_floorFirst = !m_floorFirst;
        m_ours.push_back(ours);
        m_floor.push_back(floor);
        state.SetIterationTime(ours);
    }

    void report(benchmark::State& state, double goal) const
    {
        reportFigure(state, median(m_ours) * 1e3, median(m_floor) * 1e3, goal);
    }

private:
    std::vector<double> m_ours;
    std::vector<double> m_floor;
    bool m_floorFirst = true;
};

} // namespace tavrin::bench
