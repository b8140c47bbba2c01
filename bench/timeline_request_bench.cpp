#include "core/timeline/tavrin_widget_provider.hpp"
#include "figure.hpp"
#include "parked_container.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

// Reads one file whole the cheapest way: open, fstat for the size, one read
// that comes back short at the end, close.
std::size_t readWhole(int directory, const char* name, std::vector<char>& buffer)
{
    int file = ::openat(directory, name, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    struct stat status;
    ::fstat(file, &status);
    if (buffer.size() < std::size_t(status.st_size) + 1)
        buffer.resize(std::size_t(status.st_size) + 1);
    std::size_t total = 0;
    for (ssize_t count; (count = ::read(file, buffer.data(), buffer.size())) > 0;) {
        total += std::size_t(count);
        if (std::size_t(count) < buffer.size())
            break;
    }
    ::close(file);
    return total;
}

// The floor of a timeline request: the snapshot file and every queue file
// read whole, found with readdir, and nothing done with the bytes.
std::size_t readContainer(const ParkedContainer& container, std::vector<char>& buffer)
{
    std::size_t total = readWhole(AT_FDCWD, (container.path() / snapshotFileName).c_str(), buffer);
    DIR* queue = ::opendir(container.queueDirectory().c_str());
    while (const dirent* entry = ::readdir(queue)) {
        if (entry->d_name[0] != '.')
            total += readWhole(::dirfd(queue), entry->d_name, buffer);
    }
    ::closedir(queue);
    return total;
}

// A whole timeline request (snapshot read and decoded, queue listed,
// read and decoded, presses overlaid) against reading the same files.
void figureTimelineRequest(benchmark::State& state)
{
    const auto& container = ParkedContainer::withPresses(int(state.range(0)));
    TavrinWidgetProvider provider(FileManager::withContainer(container.path()));
    TimelineProviderContext context;
    std::vector<char> buffer;
    FigureTimes times;
    for (auto _ : state) {
        std::optional<Timeline<TavrinWidgetEntry>> timeline;
        times.measure(
            state, [&] { timeline = requestTimeline(provider, context); },
            [&] { benchmark::DoNotOptimize(readContainer(container, buffer)); });
        if (!timeline || !timeline->entries.front().state.snapshot())
            state.SkipWithError("the request did not show the snapshot");
    }
    times.report(state, state.range(0) > 0 ? 1.15 : 0);
}
BENCHMARK(figureTimelineRequest)
    ->Arg(0)
    ->Arg(1'000)
    ->Arg(10'000)
    ->MinTime(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
