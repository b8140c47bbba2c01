/*
 * Forks processes that park widget presses while others read, are killed or hit a file-size limit,
 * then compares what the children reported over pipes with what the queue's directory holds. A
 * child answers through its exit status and through lines written to a pipe. The parent closes its
 * own copy of the write end before reading, since the read ends when the last writer is gone. What
 * is on disk is judged twice, once by the queue's own listing and once by a direct walk over the
 * directory, and the two must agree.
 */
#include "core/foundation/file_reading.hpp"
#include "core/intent/toggle_habit_intent.hpp"
#include "core/model/pending_widget_action_coding.hpp"
#include "core/storage/pending_action_queue.hpp"
#include "core/timeline/tavrin_widget_provider.hpp"
#include "face/visuals/widget_size.hpp"
#include "face/widget/tavrin_widget.hpp"
#include "hardening/example_facts.hpp"
#include "hardening/hang_guard.hpp"
#include "hardening/memory_backed_directory.hpp"
#include "toolkit/paint/rasterize.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <poll.h>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavrin;
using tavrin::testing::countHabit;
using tavrin::testing::exampleDay;
using tavrin::testing::HangGuard;
using tavrin::testing::now;
using tavrin::testing::TemporaryDirectory;

namespace {

// A random id for each press lets the tests compare sets of ids. The day doubles as a tag: the
// concurrent test passes the writer's number, 0 to 3, and the kill test the round, 0 to 299.
PendingWidgetAction pressOn(std::int64_t day)
{
    return {UUID::random(), countHabit, day, PendingWidgetAction::Kind::primary, currentDate()};
}

// Runs the body in a forked copy of the test process and hands its result to the parent as the
// exit status. The child leaves through _exit, so it neither returns into the test framework nor
// runs exit handlers or flushes output buffers copied from the parent.
pid_t runInChild(const std::function<int()>& body)
{
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    return child;
}

// Reaps the child. One that was ended by a signal gives -1, which cannot be mistaken for an exit
// code, as those run from 0 to 255.
int exitStatusOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Everything a descriptor holds until its writers have all closed it.
std::string readToEnd(int descriptor)
{
    std::string text;
    char buffer[4096];
    // A count of 0 means end of file, which a pipe gives once no process holds its write end. An
    // interrupted read is tried again; another error ends the loop with what has arrived so far.
    for (ssize_t count; (count = ::read(descriptor, buffer, sizeof buffer)) != 0;) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        text.append(buffer, std::size_t(count));
    }
    return text;
}

void writeText(int descriptor, std::string_view text)
{
    // A write may take just part of the text, so the part taken is cut off the front and the rest
    // is offered again.
    while (!text.empty()) {
        ssize_t count = ::write(descriptor, text.data(), text.size());
        if (count <= 0)
            return;
        text.remove_prefix(std::size_t(count));
    }
}

// Splits at newlines and drops what follows the last one, so a line cut short by a kill does not
// count: "a\nb" gives {"a"}. Being a set, the result also merges repeated lines.
std::set<std::string> lines(std::string_view text)
{
    std::set<std::string> result;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string_view::npos;
         start = end + 1)
        result.emplace(text.substr(start, end - start));
    return result;
}

struct QueueContents {
    std::set<std::string> completeIDs; // from the ".json" files that decode
    // Counts the name whether or not the file decodes, so a number above completeIDs.size()
    // reveals a torn or unreadable file.
    std::size_t jsonFiles = 0;
    std::size_t temporaryFiles = 0;
    std::size_t otherFiles = 0;
};

// Sorts the directory's files by name alone and decodes the ".json" ones without going through
// PendingActionQueue, which gives the tests a second opinion on its listing. The iterator throws
// if the directory does not exist.
QueueContents queueContents(const std::filesystem::path& queue)
{
    QueueContents contents;
    for (auto& entry : std::filesystem::directory_iterator(queue)) {
        auto name = entry.path().filename().string();
        if (name.ends_with(".json")) {
            ++contents.jsonFiles;
            auto bytes = readRegularFile(entry.path());
            // A file that cannot be read and one that does not decode are treated alike: counted
            // above, but adding no id.
            if (auto action = bytes ? decodePendingWidgetAction(*bytes) : std::nullopt)
                contents.completeIDs.insert(action->id.uuidString());
        } else if (name.starts_with(".") && name.ends_with(".tmp")) {
            ++contents.temporaryFiles;
        } else {
            ++contents.otherFiles;
        }
    }
    return contents;
}

// A set hides duplicates, so a caller that cares about a press listed twice has to compare the
// vector's size too.
std::set<std::string> idsOf(const std::vector<PendingWidgetAction>& actions)
{
    std::set<std::string> ids;
    for (auto& action : actions)
        ids.insert(action.id.uuidString());
    return ids;
}

} // namespace

TEST(ParkingFaults,
     ten_thousand_presses_parked_by_several_processes_while_readers_list_are_all_read_back)
{
    constexpr int writerCount = 4;
    constexpr int pressesPerWriter = 2500;
    constexpr int readerCount = 2;
    // Ten thousand durable writes take seconds under the sanitizers.
    HangGuard guard(60);
    auto container = tavrin::testing::memoryBackedDirectory();
    PendingActionQueue queue(FileManager::withContainer(container->path()));
    auto queueDirectory = *container / "pending-actions";
    // The readers start before any writer, and their directory_iterator would throw if the
    // directory were not there yet.
    std::filesystem::create_directories(queueDirectory);

    // Each reader lists until the writers are done and checks every listing:
    // each record intact, the list sorted, and every ".json" name seen just
    // before the listing among the records (a torn file would be skipped).
    int stop[2], counts[2];
    ASSERT_EQ(::pipe(stop), 0);
    ASSERT_EQ(::pipe(counts), 0);
    std::vector<pid_t> readers;
    for (int reader = 0; reader < readerCount; ++reader)
        readers.push_back(runInChild([&] {
            ::close(stop[1]);
            ::close(counts[0]);
            for (int listings = 1;; ++listings) {
                pollfd finished{stop[0], POLLIN, 0};
                // Nothing is written to this pipe. With a timeout of 0, poll returns at once, and
                // gives 1 for the hang-up when the last write end is closed, after the writers
                // have been reaped. Asking before the listing rather than after it means that the
                // last round sees the finished queue.
                bool last = ::poll(&finished, 1, 0) > 0;
                std::set<std::string> names;
                for (auto& entry : std::filesystem::directory_iterator(queueDirectory))
                    if (auto name = entry.path().filename().string(); name.ends_with(".json"))
                        names.insert(name.substr(0, 36));
                // The names were gathered first, and nothing here removes files, so each of them
                // must turn up in this later listing. A press parked in between is merely an extra
                // record, whose id erases nothing.
                auto actions = queue.pendingActions();
                for (auto& action : actions)
                    if (action.habitID != countHabit || action.day < 0 || action.day >= writerCount)
                        return 2;
                for (auto& id : idsOf(actions))
                    names.erase(id);
                if (!names.empty())
                    return 3;
                // Presses with equal times pass in either order, since the comparison is strict.
                // The codes 2, 3 and 4 tell a damaged record, a missing one and a wrong order
                // apart in the parent's failure message.
                if (!std::is_sorted(actions.begin(), actions.end(),
                                    [](auto& a, auto& b) { return a.requestedAt < b.requestedAt; }))
                    return 4;
                if (last) {
                    writeText(counts[1], std::to_string(listings) + "\n");
                    return 0;
                }
            }
        }));
    ::close(stop[0]);
    ::close(counts[1]);

    // Each writer reports the id of every press whose park succeeded, one line
    // per write: a pipe keeps writes of up to PIPE_BUF bytes whole, larger ones
    // from several writers may interleave.
    int parkedIDs[2];
    ASSERT_EQ(::pipe(parkedIDs), 0);
    std::vector<pid_t> writers;
    for (int writer = 0; writer < writerCount; ++writer)
        writers.push_back(runInChild([&, writer] {
            ::close(parkedIDs[0]);
            for (int press = 0; press < pressesPerWriter; ++press) {
                auto action = pressOn(writer);
                if (!queue.park(action))
                    return 1;
                // An id of 36 characters and its newline make 37 bytes, well within PIPE_BUF, so
                // lines of the four writers do not mix.
                writeText(parkedIDs[1], action.id.uuidString() + "\n");
            }
            return 0;
        }));
    ::close(parkedIDs[1]);
    // Drained before the writers are waited for. Ten thousand lines of 37 bytes are 370,000 bytes,
    // more than a pipe usually holds, so writers would block on a full pipe while the parent
    // waited for them to exit.
    auto parked = lines(readToEnd(parkedIDs[0]));
    ::close(parkedIDs[0]);
    for (pid_t writer : writers)
        EXPECT_EQ(exitStatusOf(writer), 0);
    ::close(stop[1]);
    // Returns when both readers have finished their last round and exited, as the parent gave up
    // its own write end before the writers were started.
    auto listingCounts = readToEnd(counts[0]);
    ::close(counts[0]);
    for (pid_t reader : readers)
        EXPECT_EQ(exitStatusOf(reader), 0);

    auto recovered = queue.pendingActions();
    auto contents = queueContents(queueDirectory);
    // 4 times 2500 is 10,000 distinct ids. An id drawn twice, even in two processes, would leave
    // the set short.
    EXPECT_EQ(parked.size(), std::size_t(writerCount * pressesPerWriter));
    EXPECT_EQ(idsOf(recovered), parked);
    // The comparison of sets above would miss a press listed twice; the sizes do not.
    EXPECT_EQ(recovered.size(), parked.size());
    EXPECT_EQ(contents.completeIDs, parked);
    EXPECT_EQ(contents.jsonFiles, parked.size());
    EXPECT_EQ(contents.temporaryFiles + contents.otherFiles, 0u);
    std::replace(listingCounts.begin(), listingCounts.end(), '\n', ' ');
    std::cout << "parked " << parked.size() << ", recovered " << recovered.size()
              << ", listings by each reader: " << listingCounts << "\n";
}

TEST(ParkingFaults, a_parker_killed_at_random_moments_leaves_only_complete_presses)
{
    constexpr int kills = 300;
    // Three hundred forks of this large process take seconds under the sanitizers.
    HangGuard guard(60);
    auto container = tavrin::testing::memoryBackedDirectory();
    PendingActionQueue queue(FileManager::withContainer(container->path()));
    auto queueDirectory = *container / "pending-actions";
    // The fixed seed repeats the same sequence of delays from run to run, though where in a park
    // the kill lands still varies.
    std::mt19937 random(20150);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);

    // The child reports a press once park has returned, so every reported
    // press must be found complete whatever the kill interrupted after it.
    std::set<std::string> acknowledged;
    for (int round = 0; round < kills; ++round) {
        int reports[2], ready[2];
        ASSERT_EQ(::pipe(reports), 0);
        ASSERT_EQ(::pipe(ready), 0);
        pid_t parker = runInChild([&] {
            ::close(reports[0]);
            ::close(ready[0]);
            // Parks without end, so that the kill is what stops the child. Closing the ready pipe
            // after the first round is the signal the parent waits for, and it comes whether or
            // not that park succeeded.
            for (bool first = true;; first = false) {
                auto action = pressOn(round);
                if (queue.park(action))
                    writeText(reports[1], action.id.uuidString() + "\n");
                if (first)
                    ::close(ready[1]);
            }
            // Not reached, but it gives the lambda the int result that runInChild's function type
            // asks for.
            return 0;
        });
        ::close(reports[1]);
        ::close(ready[1]);
        // The delay counts from the end of the child's first park: under a
        // sanitizer a fresh child's first park alone can outlast it.
        readToEnd(ready[0]);
        ::close(ready[0]);
        ::usleep(useconds_t(delayMicroseconds(random)));
        ::kill(parker, SIGKILL);
        int status = 0;
        ::waitpid(parker, &status, 0);
        // Death by another signal, or an exit, would mean the child failed by itself before the
        // kill.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // What the child wrote stays in the pipe after its death. Both other write ends are closed
        // by now, so the read ends instead of waiting.
        acknowledged.merge(lines(readToEnd(reports[0])));
        ::close(reports[0]);
    }

    auto contents = queueContents(queueDirectory);
    auto recovered = queue.pendingActions();
    EXPECT_EQ(contents.completeIDs.size(), contents.jsonFiles) << "a \".json\" file is incomplete";
    EXPECT_EQ(contents.otherFiles, 0u);
    EXPECT_EQ(idsOf(recovered), contents.completeIDs)
        << "the reader did not skip exactly the temporary files";
    // Inclusion rather than equality, because a kill can fall between the end of a park and its
    // report, which leaves a complete press nobody acknowledged. std::includes needs sorted
    // ranges, which sets provide.
    EXPECT_TRUE(std::includes(contents.completeIDs.begin(), contents.completeIDs.end(),
                              acknowledged.begin(), acknowledged.end()))
        << "a press whose park had returned is missing";
    // After all that, parking goes on as before.
    auto after = pressOn(exampleDay);
    EXPECT_TRUE(queue.park(after));
    EXPECT_TRUE(idsOf(queue.pendingActions()).contains(after.id.uuidString()));
    std::cout << kills << " kills: " << acknowledged.size() << " presses acknowledged, "
              << contents.jsonFiles << " complete files recovered, " << contents.temporaryFiles
              << " temporary files left and ignored\n";
}

TEST(ParkingFaults,
     a_write_refused_by_the_file_size_limit_is_logged_once_and_the_widget_still_renders)
{
    HangGuard guard;
    TemporaryDirectory container;
    container.write("widget-snapshot.json",
                    *readRegularFile(TAVRIN_SOURCE_DIR "/data/example-snapshot.json"));
    PendingActionQueue queue(FileManager::withContainer(container.path()));
    auto earlier = pressOn(exampleDay);
    // Parked before the fork, outside the limit, so that there is an intact press which the
    // refused one must leave alone.
    ASSERT_TRUE(queue.park(earlier));

    // The press runs under a file-size limit smaller than any press, as a
    // full disk would refuse it; the widget is then asked for an entry and
    // drawn in the same process, limit and all.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t child = runInChild([&] {
        ::close(report[0]);
        // Past the limit a write fails with EFBIG instead of killing the process.
        ::signal(SIGXFSZ, SIG_IGN);
        // Sixteen bytes, for the soft and the hard limit alike. It binds this child alone and
        // applies to files, not pipes, so the report below still gets through.
        rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::vector<std::string> logged, reloaded;
        Logger log("app.tavrin.Tavrin", "widget",
                   [&](const LogRecord& record) { logged.push_back(record.message); });
        WidgetCenter center;
        center.setReloadSink([&](std::string_view kind) { reloaded.emplace_back(kind); });
        ToggleHabitIntent(countHabit, exampleDay)
            .perform(
                {PendingActionQueue(FileManager::withContainer(container.path())), log, center})
            .get();

        auto entry = TavrinWidgetProvider(FileManager::withContainer(container.path()), [] {
                         return now;
                     }).loadEntry(now);
        // Everything observed goes into one text, in a fixed order. The parent compares it whole,
        // so a second log line or a missing reload fails as surely as a wrong value.
        std::string text;
        for (auto& line : logged)
            text += "log: " + line + "\n";
        for (auto& kind : reloaded)
            text += "reload: " + kind + "\n";
        text += "state: " + std::string(toString(entry.state)) + "\n";
        if (auto* snapshot = entry.state.snapshot())
            for (auto& habit : snapshot->habits)
                if (habit.id == countHabit)
                    text += "count habit: " + std::to_string(habit.value) + "\n";
        auto layout = ui::layout(TavrinWidget{}.body().hostedContent(entry),
                                 WidgetFamily::systemSmall, widgetSize(WidgetFamily::systemSmall));
        auto image = ui::rasterize(layout, Appearance::light, 1);
        text += "image: " + std::to_string(image.width) + "x" + std::to_string(image.height) + "\n";
        writeText(report[1], text);
        return 0;
    });
    ::close(report[1]);
    auto text = readToEnd(report[0]);
    ::close(report[0]);
    EXPECT_EQ(exitStatusOf(child), 0);

    EXPECT_EQ(text, "log: Could not park a widget press: File too large\n"
                    "reload: TavrinWidget\n"
                    "state: ready\n"
                    "count habit: 6\n"
                    "image: 170x170\n");
    auto contents = queueContents(container / "pending-actions");
    // The earlier press is still complete, and the refused one left neither a record nor a
    // temporary file.
    EXPECT_EQ(contents.completeIDs, std::set{earlier.id.uuidString()});
    EXPECT_EQ(contents.jsonFiles, 1u);
    EXPECT_EQ(contents.temporaryFiles + contents.otherFiles, 0u) << "a partial file remains";
}
