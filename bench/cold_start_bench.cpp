// A cold start as a user's shell sees it: `tavrin-widget render --family large
// --scale 2` from the fork to the exit, against a program that draws one line
// with Pango and writes the PNG the same way, run alternately.

#include "figure.hpp"
#include "toolkit/export/png_encoder.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using tavrin::bench::Clock;
using tavrin::bench::median;
namespace fs = std::filesystem;

struct Run {
    double milliseconds = 0;
    bool succeeded = false;
};

Run runProcess(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return {};
    const auto end = Clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// A child's peak counts the process it was forked from too, so the peak is
// taken by a small program that runs the command; it prints kilobytes.
double peakMegabytesOf(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(TAVRIN_PEAK_MEMORY)};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0)
        return 0;
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    std::string text;
    char buffer[64];
    for (ssize_t count; (count = read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(count));
    close(output[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return 0;
    return std::atof(text.c_str()) / 1024;
}

struct ColdStart {
    std::vector<double> oursMs;
    std::vector<double> floorMs;
    double oursPeakMB = 0;
    double floorPeakMB = 0;
    bool failed = false;
};

// Both programs alternately, `state` iterations each; each writes a new file.
ColdStart measure(benchmark::State& state)
{
    const fs::path directory =
        fs::temp_directory_path() / ("tavrin-cold-start-" + std::to_string(getpid()));
    const fs::path container = directory / "container";
    fs::create_directories(container);
    fs::copy_file(TAVRIN_EXAMPLE_SNAPSHOT, container / "widget-snapshot.json",
                  fs::copy_options::overwrite_existing);
    const std::string ourFile = (directory / "ours.png").string();
    const std::string floorFile = (directory / "floor.png").string();
    const std::vector<std::string> ours = {
        TAVRIN_WIDGET_PROGRAM, "render",           "--family", "large", "--scale", "2",
        "--container",         container.string(), "--out",    ourFile};
    const tavrin::ui::PngEncoding encoding;
    // libspng's filter choice for none: our writer never filters rows.
    const std::string unfilteredRows = "8";
    // The large family is 364 by 382 points.
    const std::vector<std::string> floor = {TAVRIN_COLD_START_FLOOR,
                                            floorFile,
                                            "728",
                                            "764",
                                            std::to_string(encoding.compressionLevel),
                                            std::to_string(encoding.compressionStrategy),
                                            unfilteredRows};

    ColdStart result;
    for (auto _ : state) {
        fs::remove(ourFile);
        fs::remove(floorFile);
        const Run ourRun = runProcess(ours);
        const Run floorRun = runProcess(floor);
        if (!ourRun.succeeded || !floorRun.succeeded || !fs::exists(ourFile) ||
            !fs::exists(floorFile)) {
            result.failed = true;
            state.SkipWithError("a program did not write its picture");
            break;
        }
        result.oursMs.push_back(ourRun.milliseconds);
        result.floorMs.push_back(floorRun.milliseconds);
        result.oursPeakMB = std::max(result.oursPeakMB, peakMegabytesOf(ours));
        result.floorPeakMB = std::max(result.floorPeakMB, peakMegabytesOf(floor));
    }
    fs::remove_all(directory);
    return result;
}

// Wall time, medians of the alternating runs: at most 1.5 times the floor's.
void figureColdStartWall(benchmark::State& state)
{
    const ColdStart runs = measure(state);
    if (runs.failed)
        return;
    tavrin::bench::reportFigure(state, median(runs.oursMs), median(runs.floorMs), 1.5);
}
BENCHMARK(figureColdStartWall)->Iterations(15)->Unit(benchmark::kMillisecond);

// Peak resident memory in megabytes: at most 20. The floor program's own peak
// is shown beside it.
void figureColdStartPeakMB(benchmark::State& state)
{
    const ColdStart runs = measure(state);
    if (runs.failed)
        return;
    tavrin::bench::reportAmount(state, runs.oursPeakMB, 20, tavrin::bench::Unit::megabytes);
    state.counters["floorProgramMB"] = runs.floorPeakMB;
}
BENCHMARK(figureColdStartPeakMB)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
