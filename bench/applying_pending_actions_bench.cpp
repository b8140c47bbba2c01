#include "core/timeline/applying_pending_actions.hpp"
#include "figure.hpp"

#include <ctime>
#include <random>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

constexpr std::int64_t today = 20'000;

// 1,000 habits of every kind and state, and presses on them, a tenth of them
// for another day or for no habit of the snapshot.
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

// The processor time of one call: the overlay does no input or output, so
// the time the thread spent waiting for a busy machine's processors is left
// out; a 100,000-press overlay is otherwise far likelier to be interrupted
// than a 1,000-press one.
template <typename Run> double threadSecondsOf(Run&& run)
{
    timespec start{}, end{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    run();
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9;
}

// The overlay of `presses` presses, timed without copying the snapshot in,
// which a caller that moves its snapshot does not pay either.
double overlaySeconds(const Workload& input, std::size_t presses)
{
    WidgetSnapshot copy = input.snapshot;
    std::span<const PendingWidgetAction> actions(input.actions.data(), presses);
    WidgetSnapshot result;
    double seconds =
        threadSecondsOf([&] { result = applyingPendingActions(std::move(copy), actions); });
    benchmark::DoNotOptimize(result);
    return seconds;
}

// The cost per press stays flat as the queue grows. Ours is the
// overlay of 100,000 presses; the floor is the overlay of 1,000 presses
// scaled to 100,000. Both without the fixed cost of the overlay of none
// (indexing the habits), so the ratio compares the cost of a press alone.
void figureOverlayPerPress(benchmark::State& state)
{
    static const Workload input(1'000, 100'000);
    constexpr std::size_t small = 1'000, large = 100'000;
    std::vector<double> none, smallRuns, largeRuns;
    int turn = 0;
    for (auto _ : state) {
        // Every order of the three runs in turn.
        for (int step = 0; step < 3; ++step) {
            switch ((turn + step) % 3) {
            case 0:
                none.push_back(overlaySeconds(input, 0));
                break;
            case 1:
                smallRuns.push_back(overlaySeconds(input, small));
                break;
            default:
                largeRuns.push_back(overlaySeconds(input, large));
                state.SetIterationTime(largeRuns.back());
            }
        }
        ++turn;
    }
    double fixed = median(none);
    double ours = median(largeRuns) - fixed;
    double floor = (median(smallRuns) - fixed) * double(large / small);
    reportFigure(state, ours * 1e3, floor * 1e3, 1.5);
    state.counters["perPressNsAt1000"] = (median(smallRuns) - fixed) / small * 1e9;
    state.counters["perPressNsAt100000"] = ours / large * 1e9;
}
BENCHMARK(figureOverlayPerPress)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
