/*
 * Measures what listing the parked presses costs beyond merely reading their files. Both sides
 * read the same directory, which is ready before timing starts, and each iteration runs both. Only
 * the queue's time becomes the iteration time; the floor shows in the counters.
 */
#include "core/storage/pending_action_queue.hpp"
#include "parked_container.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

using namespace tavrin;

namespace {

// The floor: list the directory and read every file whole, nothing more.
std::size_t bareReadLoop(const std::filesystem::path& directory)
{
    std::size_t total = 0;
    DIR* stream = ::opendir(directory.c_str());
    char buffer[4096];
    while (const dirent* entry = ::readdir(stream)) {
        if (entry->d_name[0] == '.')
            continue;
        int file = ::openat(::dirfd(stream), entry->d_name, O_RDONLY | O_CLOEXEC);
        // Ends on 0 at the end of the file or on -1 for an error.
        for (ssize_t count; (count = ::read(file, buffer, sizeof buffer)) > 0;)
            total += static_cast<std::size_t>(count);
        ::close(file);
    }
    ::closedir(stream);
    return total;
}

using Clock = std::chrono::steady_clock;

// Times pendingActions() against the bare loop over the same files in the same
// iterations, alternating which goes first; reports the queue's time and the
// ratio to the floor.
void pendingActionsAgainstBareReadLoop(benchmark::State& state)
{
    const auto& presses = bench::ParkedContainer::withPresses(static_cast<int>(state.range(0)));
    PendingActionQueue queue{FileManager::withContainer(presses.path())};
    std::chrono::duration<double> queueTime{0}, floorTime{0};
    bool floorFirst = true;
    for (auto _ : state) {
        std::chrono::duration<double> queueRun{0};
        for (int part = 0; part < 2; ++part) {
            auto start = Clock::now();
            // With floorFirst true, part 0 is the floor and part 1 the queue; with false they
            // swap, so neither side always finds the files cached by the other.
            if ((part == 0) == floorFirst) {
                benchmark::DoNotOptimize(bareReadLoop(presses.queueDirectory()));
                floorTime += Clock::now() - start;
            } else {
                auto actions = queue.pendingActions();
                benchmark::DoNotOptimize(actions.data());
                // Taken before the count check and before the list is destroyed, so neither is
                // timed.
                queueRun = Clock::now() - start;
                if (actions.size() != static_cast<std::size_t>(state.range(0)))
                    state.SkipWithError("the queue did not list every press");
            }
        }
        floorFirst = !floorFirst;
        queueTime += queueRun;
        state.SetIterationTime(queueRun.count());
    }
    state.counters["floor_ms"] =
        benchmark::Counter(floorTime.count() * 1e3 / double(state.iterations()));
    // Both sums cover the same iterations, so this is also the ratio of the means.
    state.counters["ratio"] = benchmark::Counter(queueTime / floorTime);
}

} // namespace

// Without manual time the floor's run would count as well.
BENCHMARK(pendingActionsAgainstBareReadLoop)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
