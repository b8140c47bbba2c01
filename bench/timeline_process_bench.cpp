#include "figure.hpp"
#include "parked_container.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace tavrin::bench;

namespace {

std::vector<char*> argumentVector(std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

// Runs a program to its end with its output sent to `output` (a descriptor,
// or /dev/null when negative); true when it exits with status 0.
bool run(std::vector<std::string> arguments, int output = -1)
{
    auto argv = argumentVector(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output < 0)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    pid_t child;
    int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The peak resident memory of a program, in MB, measured by the small
// program that runs it, as a child's peak counts the memory of its parent.
std::optional<double> peakMegabytes(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), TAVRIN_PEAK_MEMORY);
    FILE* report = std::tmpfile();
    if (!report)
        return std::nullopt;
    bool succeeded = run(arguments, ::fileno(report));
    long kilobytes = 0;
    std::rewind(report);
    succeeded = succeeded && std::fscanf(report, "%ld", &kilobytes) == 1;
    std::fclose(report);
    if (!succeeded)
        return std::nullopt;
    return double(kilobytes) / 1024;
}

std::vector<std::string> timelineCommand(const ParkedContainer& container)
{
    return {TAVRIN_WIDGET_COMMAND, "timeline", "--container", container.path().string()};
}

std::vector<std::string> floorCommand(const ParkedContainer& container)
{
    return {TAVRIN_READ_CONTAINER_FLOOR, container.path().string()};
}

// `tavrin-widget timeline` from its start to its exit against a C
// program that reads the same files whole, run alternately.
void figureTimelineProcess(benchmark::State& state)
{
    const auto& container = ParkedContainer::withPresses(int(state.range(0)));
    auto ours = timelineCommand(container), floor = floorCommand(container);
    FigureTimes times;
    bool succeeded = true;
    for (auto _ : state) {
        times.measure(
            state, [&] { succeeded &= run(ours); }, [&] { succeeded &= run(floor); });
    }
    if (!succeeded)
        state.SkipWithError("a process failed");
    times.report(state, 1.5);
}
BENCHMARK(figureTimelineProcess)
    ->Arg(1'000)
    ->MinTime(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The peak resident memory of the same command, in MB,
// against its budget; the floor program's peak is shown beside it.
void figureTimelineMemory(benchmark::State& state)
{
    const auto& container = ParkedContainer::withPresses(int(state.range(0)));
    double peak = 0, floorPeak = 0;
    bool succeeded = true;
    for (auto _ : state) {
        auto ours = peakMegabytes(timelineCommand(container));
        auto floor = peakMegabytes(floorCommand(container));
        succeeded &= ours && floor;
        peak = std::max(peak, ours.value_or(0));
        floorPeak = std::max(floorPeak, floor.value_or(0));
    }
    if (!succeeded)
        state.SkipWithError("a process failed");
    reportAmount(state, peak, 12, Unit::megabytes);
    state.counters["floorMB"] = floorPeak;
}
BENCHMARK(figureTimelineMemory)->Arg(1'000)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
