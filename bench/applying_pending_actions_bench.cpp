#include "timeline/applying_pending_actions.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace tavrin;

namespace {

constexpr std::int64_t today = 20'000;

// 1,000 habits of every kind and state, and 100,000 presses on them, a tenth
// of them for another day or for no habit of the snapshot.
struct Workload {
    WidgetSnapshot snapshot;
    std::vector<PendingWidgetAction> actions;

    Workload(std::size_t habits, std::size_t presses)
    {
        std::mt19937_64 random(7);
        snapshot.day = today;
        snapshot.validUntil = distantFuture();
        snapshot.due = std::int64_t(habits);
        snapshot.week = {{today, 0, snapshot.due, true}};
        for (std::size_t index = 0; index < habits; ++index) {
            WidgetHabit habit;
            habit.id = UUID::random();
            habit.name = "Habit";
            habit.kind = WidgetHabit::Kind(index % 4);
            habit.state = WidgetHabit::State(index / 4 % 4);
            habit.target = 1 + std::int64_t(index % 9);
            habit.lastSeven = {"done", "missed"};
            snapshot.habits.push_back(habit);
        }
        for (std::size_t index = 0; index < presses; ++index) {
            PendingWidgetAction action;
            action.id = UUID::random();
            action.habitID =
                index % 20 == 0 ? UUID::random() : snapshot.habits[random() % habits].id;
            action.day = index % 20 == 1 ? today - 1 : today;
            action.requestedAt = currentDate();
            actions.push_back(action);
        }
    }
};

const Workload& workload()
{
    static const Workload shared(1'000, 100'000);
    return shared;
}

// The floor: copying the snapshot and reading every press once, which any
// overlay has to do.
void copyAndScanFloor(benchmark::State& state)
{
    const Workload& input = workload();
    for (auto _ : state) {
        WidgetSnapshot copy = input.snapshot;
        std::int64_t matches = 0;
        for (const PendingWidgetAction& action : input.actions)
            matches += action.day == copy.day;
        benchmark::DoNotOptimize(copy);
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(copyAndScanFloor)->Unit(benchmark::kMillisecond);

void overlayOf100000PressesOn1000Habits(benchmark::State& state)
{
    const Workload& input = workload();
    for (auto _ : state)
        benchmark::DoNotOptimize(applyingPendingActions(input.snapshot, input.actions));
}
BENCHMARK(overlayOf100000PressesOn1000Habits)->Unit(benchmark::kMillisecond);

} // namespace
