/*
 * Puts broken, oversized, vanishing or misplaced files where the widget looks for its snapshot and
 * its parked presses, and checks that it neither hangs nor shows wrong data. Two outcomes recur: a
 * bad snapshot gives the state waitingForApp, and a bad press is skipped while a valid one beside
 * it still counts. The count habit tells these apart, as it stands at 5 in the example snapshot
 * and at 6 once the valid press is applied. Most tests read through entryIn or PendingActionQueue
 * in this process; the last two run the real program. Every test sets a HangGuard first.
 */
#include "core/foundation/file_reading.hpp"
#include "core/model/pending_widget_action_coding.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "core/storage/pending_action_queue.hpp"
#include "core/timeline/tavrin_widget_provider.hpp"
#include "hardening/example_facts.hpp"
#include "hardening/hang_guard.hpp"
#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sys/stat.h>
#include <thread>

using namespace tavrin;
using tavrin::testing::countHabit;
using tavrin::testing::exampleDay;
using tavrin::testing::HangGuard;
using tavrin::testing::jsonTestSuite;
using tavrin::testing::now;
using tavrin::testing::TemporaryDirectory;

namespace {

std::string exampleSnapshotText()
{
    return *readRegularFile(TAVRIN_SOURCE_DIR "/data/example-snapshot.json");
}

// Id, day and time are fixed, so two calls give equal values. The tests write the encoded form of
// one and compare what the queue returns with another.
PendingWidgetAction validPress()
{
    return {*UUID::parse("AAAAAAAA-0000-4000-8000-000000000001"), countHabit, exampleDay,
            PendingWidgetAction::Kind::primary, now};
}

std::string validPressText()
{
    return *encodePendingWidgetAction(validPress());
}

// Builds a new provider for every call, so nothing held by an earlier one can affect the result.
// Both the clock and the requested date are pinned to now, an instant at which the example
// snapshot is still valid.
TavrinWidgetEntry entryIn(const std::filesystem::path& container)
{
    return TavrinWidgetProvider(FileManager::withContainer(container), [] { return now; })
        .loadEntry(now);
}

// Needs a ready entry, because the snapshot is dereferenced without a check; callers assert
// isReady() first. The -1 for a missing habit differs from both values the tests expect, 5 and 6.
std::int64_t countHabitValue(const TavrinWidgetEntry& entry)
{
    for (auto& habit : entry.state.snapshot()->habits)
        if (habit.id == countHabit)
            return habit.value;
    return -1;
}

std::vector<std::filesystem::path> jsonTestSuiteFiles()
{
    std::vector<std::filesystem::path> files;
    // A missing directory gives an empty list here, which the callers' floor of 300 files then
    // reports.
    if (std::filesystem::is_directory(jsonTestSuite))
        for (auto& entry : std::filesystem::directory_iterator(jsonTestSuite))
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the tests visit the files in the same order on
    // every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Something hostile placed under a name the widget reads; `valid` is what a
// sound file there would hold.
struct HostileEntry {
    const char* description;
    std::function<void(const std::filesystem::path& at, std::string_view valid)> place;
};

void writeFile(const std::filesystem::path& path, std::string_view contents)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(contents.data(), std::streamsize(contents.size()));
}

// A file of `size` bytes that takes no room on the disk.
void writeSparseFile(const std::filesystem::path& path, std::uintmax_t size)
{
    // The temporary stream creates the empty file and closes it at the end of the statement,
    // before the file is stretched to its full size.
    std::ofstream{path};
    std::filesystem::resize_file(path, size);
}

// 1,099,511,627,776 bytes, the number the error messages further down must contain. The shift has
// to be done in the wide type, as 40 places are too many for a 32-bit int.
constexpr std::uintmax_t terabyte = std::uintmax_t{1} << 40;

std::string garbage(std::size_t size)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937_64 random(20150);
    std::string bytes(size, '\0');
    // Fills whole 8-byte words, and up to 7 bytes at the end stay zero when the size is no
    // multiple of 8. The one size used, 50 << 20 = 52,428,800 bytes, divides evenly into 6,553,600
    // words.
    for (std::size_t index = 0; index + 8 <= size; index += 8) {
        auto word = random();
        std::memcpy(bytes.data() + index, &word, 8);
    }
    return bytes;
}

// The table shared by the tests for snapshot, queue and queue directory, built on first use. The
// entries fail at different stages: a FIFO can block whoever opens it, a link loop cannot be
// resolved, the big files are a matter of size, and the brackets are a matter of nesting depth. In
// the last entry the byte C3 announces a two-byte character, but 28 cannot continue one.
const std::vector<HostileEntry>& hostileEntries()
{
    static const std::vector<HostileEntry> entries = {
        {"a FIFO", [](auto& at, auto) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a directory", [](auto& at, auto) { std::filesystem::create_directory(at); }},
        {"a dangling link",
         [](auto& at, auto) { std::filesystem::create_symlink(at.parent_path() / "nowhere", at); }},
        {"a link loop",
         [](auto& at, auto) {
             // This entry leaves two names behind, the one asked for and a second ending in
             // ".loop", each pointing at the other.
             auto other = at.string() + ".loop";
             std::filesystem::create_symlink(other, at);
             std::filesystem::create_symlink(at, other);
         }},
        {"an empty file", [](auto& at, auto) { writeFile(at, ""); }},
        {"50 MB of garbage", [](auto& at, auto) { writeFile(at, garbage(50 << 20)); }},
        {"a sparse file of 1 TiB", [](auto& at, auto) { writeSparseFile(at, terabyte); }},
        {"a sound file padded past 16 MiB",
         [](auto& at, std::string_view valid) {
             // The padding brings the file to 16,777,217 bytes, one more than 16 MiB. Spaces after
             // a JSON value are allowed, so the size is the only reason to refuse it.
             writeFile(at, std::string(valid) + std::string((16 << 20) + 1 - valid.size(), ' '));
         }},
        {"100,000 opening brackets",
         [](auto& at, auto) { writeFile(at, std::string(100000, '[')); }},
        {"invalid UTF-8 inside a string",
         [](auto& at, std::string_view valid) {
             // A member no reader knows, which would be ignored were it UTF-8.
             writeFile(at, "{\"note\":\"caf\xC3\x28\"," +
                               std::string(valid.substr(valid.find('{') + 1)));
         }},
    };
    return entries;
}

} // namespace

TEST(HostileContainer, every_json_test_suite_file_as_the_snapshot_waits_for_the_app)
{
    // The limit of ten seconds covers the whole loop over the suite, not one file.
    HangGuard guard;
    TemporaryDirectory container;
    auto files = jsonTestSuiteFiles();
    ASSERT_GE(files.size(), 300u);
    for (auto& file : files) {
        // The container is reused, so from the second round on the file of the round before has to
        // be overwritten. Many of the suite's files are valid JSON; they must be turned down all
        // the same, because they do not describe a snapshot.
        std::filesystem::copy_file(file, container / "widget-snapshot.json",
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(toString(entryIn(container.path()).state), "waitingForApp") << file.filename();
    }
}

TEST(HostileContainer, every_json_test_suite_file_as_a_parked_press_is_skipped)
{
    HangGuard guard;
    TemporaryDirectory container;
    container.write("widget-snapshot.json", exampleSnapshotText());
    container.write("pending-actions/valid.json", validPressText());
    auto files = jsonTestSuiteFiles();
    ASSERT_GE(files.size(), 300u);
    // The files keep their own names and lie beside valid.json all at once, so a single queue
    // reading has to get past every one of them.
    for (auto& file : files)
        std::filesystem::copy_file(file, container / "pending-actions" / file.filename());

    // Comparing the full list shows both that the valid press survived and that no suite file was
    // taken for a press.
    EXPECT_EQ(PendingActionQueue(FileManager::withContainer(container.path())).pendingActions(),
              std::vector{validPress()});
    auto entry = entryIn(container.path());
    ASSERT_TRUE(entry.state.isReady());
    // 5 from the snapshot plus 1 from the valid press: the provider applies what the queue
    // returns.
    EXPECT_EQ(countHabitValue(entry), 6);
}

TEST(HostileContainer, a_hostile_entry_in_place_of_the_snapshot_waits_for_the_app)
{
    HangGuard guard;
    for (auto& hostile : hostileEntries()) {
        // A new container for each entry, because some of them are directories or links, which the
        // next entry could not simply replace.
        TemporaryDirectory container;
        hostile.place(container / "widget-snapshot.json", exampleSnapshotText());
        // A sound press is present too, to show that presses alone do not make an entry ready when
        // the snapshot cannot be read.
        container.write("pending-actions/valid.json", validPressText());
        EXPECT_EQ(toString(entryIn(container.path()).state), "waitingForApp")
            << hostile.description;
    }
}

TEST(HostileContainer, hostile_entries_in_the_queue_are_skipped_and_left_alone)
{
    HangGuard guard;
    TemporaryDirectory container;
    container.write("widget-snapshot.json", exampleSnapshotText());
    container.write("pending-actions/valid.json", validPressText());
    int index = 0;
    // The files are named 0.json, 1.json and so on, with the same extension as the valid press, so
    // their names give no cause to pass them over.
    for (auto& hostile : hostileEntries())
        hostile.place(container / "pending-actions" / (std::to_string(index++) + ".json"),
                      validPressText());
    // Counts the names in the queue without opening or following them. The valid press, the ten
    // hostile entries and the link loop's second name make 12.
    auto countEntries = [&] {
        auto listing = std::filesystem::directory_iterator(container / "pending-actions");
        return std::distance(begin(listing), end(listing));
    };
    auto before = countEntries();

    PendingActionQueue queue(FileManager::withContainer(container.path()));
    EXPECT_EQ(queue.pendingActions(), std::vector{validPress()});
    auto entry = entryIn(container.path());
    ASSERT_TRUE(entry.state.isReady());
    EXPECT_EQ(countHabitValue(entry), 6);
    // The same count after both readings means that reading the queue removes nothing, not even
    // entries it cannot use.
    EXPECT_EQ(countEntries(), before);
}

TEST(HostileContainer, a_hostile_entry_in_place_of_the_queue_directory_shows_the_bare_snapshot)
{
    HangGuard guard;
    for (auto& hostile : hostileEntries()) {
        // A directory is exactly what belongs in this place, so that entry would be an ordinary
        // empty queue.
        if (std::string_view(hostile.description) == "a directory")
            continue;
        TemporaryDirectory container;
        container.write("widget-snapshot.json", exampleSnapshotText());
        // The entry takes the name of the queue directory itself, so no valid press can be stored
        // in this test.
        hostile.place(container / "pending-actions", validPressText());
        PendingActionQueue queue(FileManager::withContainer(container.path()));
        // Nothing can be parked where no directory can be made.
        EXPECT_FALSE(queue.park(validPress())) << hostile.description;
        EXPECT_TRUE(queue.pendingActions().empty()) << hostile.description;
        auto entry = entryIn(container.path());
        ASSERT_TRUE(entry.state.isReady()) << hostile.description;
        // The value stays at the snapshot's own 5: an unusable queue counts as no presses and does
        // not spoil the entry.
        EXPECT_EQ(countHabitValue(entry), 5) << hostile.description;
    }
}

TEST(HostileContainer, presses_that_vanish_while_the_queue_is_read_are_skipped)
{
    HangGuard guard;
    TemporaryDirectory container;
    std::set<UUID> written;
    for (int index = 0; index < 2000; ++index) {
        // index % 7 spreads the 2000 presses over seven instants, from now to now plus 6 seconds.
        // Many of them share a time, so the order check below can ask only that times do not
        // decrease.
        PendingWidgetAction action{UUID::random(), countHabit, exampleDay,
                                   PendingWidgetAction::Kind::primary,
                                   now + std::chrono::seconds(index % 7)};
        container.write("pending-actions/" + action.id.uuidString() + ".json",
                        *encodePendingWidgetAction(action));
        written.insert(action.id);
    }
    // The paths are collected before the remover starts, so it works from a complete list and does
    // not read the directory while changing it.
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(container / "pending-actions"))
        files.push_back(entry.path());

    // Removed from the end of the listing while readers go from its start, so
    // the two cross and later names are listed, then gone when opened.
    std::atomic<bool> removed = false;
    std::thread remover([&] {
        for (auto file = files.rbegin(); file != files.rend(); ++file)
            std::filesystem::remove(*file);
        removed = true;
    });
    PendingActionQueue queue(FileManager::withContainer(container.path()));
    // The flag is read before the queue, so the round with last set begins after the final file is
    // gone and has to come back empty. Reading it afterwards could end the loop on a listing taken
    // while files were still there. At least one round runs, even if the remover finishes first.
    for (bool last = false; !last;) {
        last = removed;
        auto actions = queue.pendingActions();
        EXPECT_TRUE(std::is_sorted(actions.begin(), actions.end(),
                                   [](auto& a, auto& b) { return a.requestedAt < b.requestedAt; }));
        // Whatever is returned must be one of the presses written above with its fields intact;
        // how many come back depends on timing and is not checked.
        EXPECT_TRUE(std::all_of(actions.begin(), actions.end(), [&](auto& action) {
            return written.contains(action.id) && action.habitID == countHabit &&
                   action.day == exampleDay;
        }));
        if (last) {
            EXPECT_TRUE(actions.empty());
        }
    }
    // A thread still joinable when its object is destroyed ends the program. The checks in the
    // loop are expectations, which do not return early, so this line is reached after a failed one
    // too.
    remover.join();
}

TEST(HostileContainer, a_snapshot_that_vanishes_and_returns_is_read_whole_or_not_at_all)
{
    HangGuard guard;
    TemporaryDirectory container;
    // What a complete reading must equal. It is decoded once from the same text that the writer
    // keeps putting in place.
    auto expected = decodeWidgetSnapshot(exampleSnapshotText());
    std::atomic<bool> done = false;
    std::thread writer([&] {
        // The main application's way: a complete file renamed into place, then gone.
        while (!done) {
            // Written under another name and then renamed, so a reader finds either the complete
            // file or none. Writing straight to the final name would let a reader see half a file.
            container.write("next.json", exampleSnapshotText());
            std::filesystem::rename(container / "next.json", container / "widget-snapshot.json");
            std::filesystem::remove(container / "widget-snapshot.json");
        }
    });
    // Counts the outcomes by name. A ready entry with a different snapshot gets a key of its own,
    // so it cannot hide among the ready ones.
    std::map<std::string, int> seen;
    for (int request = 0; request < 2000; ++request) {
        auto entry = entryIn(container.path());
        seen[std::string(toString(entry.state))]++;
        if (entry.state.isReady() && *entry.state.snapshot() != *expected)
            seen["ready with another snapshot"]++;
    }
    // Has to be set before join, as the writer runs until it sees the flag.
    done = true;
    writer.join();
    // Both permitted outcomes are taken out, whether or not they occurred, since timing decides
    // how often each is seen. Anything left over fails the comparison, and the map shows its name
    // and count.
    seen.erase("ready");
    seen.erase("waitingForApp");
    EXPECT_EQ(seen, (std::map<std::string, int>{}));
}

TEST(HostileContainer, commands_answer_a_sparse_terabyte_without_reading_it)
{
    HangGuard guard;
    TemporaryDirectory container;
    writeSparseFile(container / "widget-snapshot.json", terabyte);
    container.write("pending-actions/valid.json", validPressText());
    // A second huge file, this time among the parked presses, where the listing commands come
    // across it next to the valid one.
    writeSparseFile(container / "pending-actions/huge.json", terabyte);
    const std::string directory = container.path().string();
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string inOutput;
        std::string inError;
    };
    // The messages give the exact size, 2 to the power of 40, and the limit, 16 * 1,048,576 =
    // 16,777,216. The timeline still succeeds and reports waitingForApp, and its --now pins the
    // clock to the instant the other tests use.
    const Case cases[] = {
        {{"check", "--container", directory},
         1,
         "",
         "1099511627776 bytes, more than the 16777216 bytes a snapshot may have"},
        {{"check", (container / "pending-actions/huge.json").string()},
         1,
         "",
         "1099511627776 bytes"},
        {{"timeline", "--container", directory, "--now", "2025-03-01T08:15:00Z"},
         0,
         "\"waitingForApp\"",
         ""},
        {{"pending", "--container", directory}, 0, "valid.json", ""},
        {{"pending", "--json", "--container", directory}, 0, "valid.json", ""},
    };
    for (const auto& c : cases) {
        // Names the case by its first two arguments, so every row needs at least two.
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        // The language is fixed to English because the expected errors are matched as English
        // text.
        const auto result = tavrin::testing::runProcess(tavrin::testing::widgetProgram(),
                                                        c.arguments, {"LANGUAGE=en"});
        EXPECT_EQ(result.exitStatus, c.exitStatus) << result.standardError;
        EXPECT_NE(result.standardOutput.find(c.inOutput), std::string::npos)
            << result.standardOutput;
        // Applies to every case: the oversized press must not turn up on standard output, and in
        // particular not in the listings.
        EXPECT_EQ(result.standardOutput.find("huge.json"), std::string::npos);
        EXPECT_NE(result.standardError.find(c.inError), std::string::npos) << result.standardError;
    }
}

TEST(HostileContainer, a_group_from_the_info_plist_never_names_a_path_outside_the_data_directory)
{
    HangGuard guard;
    struct Case {
        const char* description;
        std::string infoPlist;
    };
    // The group goes into the XML unescaped, which is enough for the values used here, as they
    // contain no markup characters.
    auto xmlGroup = [](std::string_view group) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>QuorletAppGroup</key><string>" +
               std::string(group) + "</string></dict></plist>\n";
    };
    const Case cases[] = {
        {"../..", xmlGroup("../..")},
        {"a/b", xmlGroup("a/b")},
        {".", xmlGroup(".")},
        // Binary, as only that form holds a NUL: "group.example", NUL, "/../..".
        {"a string with NUL",
         *readRegularFile(TAVRIN_SOURCE_DIR "/fuzz/seeds/info_plist_reader/nul-inside.bplist")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.description);
        // A snapshot waits wherever an escaped lookup could land: the data
        // directory, below it, two levels above it, and at the group's name
        // before the NUL.
        TemporaryDirectory root;
        // Two levels below the root on purpose: "../.." from here leads to root itself, which the
        // loop below also supplies with a snapshot. A lookup that escaped would therefore find one
        // and report it as ready.
        auto dataHome = root / "home/data";
        for (auto directory :
             {root.path(), dataHome, dataHome / "a/b", dataHome / "group.example"}) {
            std::filesystem::create_directories(directory);
            writeFile(directory / "widget-snapshot.json", exampleSnapshotText());
        }
        // The program goes into bundle/bin and its Info.plist one level up, so each case runs with
        // a property list of its own.
        std::filesystem::create_directories(root / "bundle/bin");
        auto program = root / "bundle/bin/tavrin-widget";
        std::error_code linkError;
        // A hard link gives the program a path inside this bundle without copying it. Links cannot
        // cross file systems, so the copy below steps in when the temporary directory is on
        // another one.
        std::filesystem::create_hard_link(tavrin::testing::widgetProgram(), program, linkError);
        if (linkError)
            std::filesystem::copy_file(tavrin::testing::widgetProgram(), program);
        writeFile(root / "bundle/Info.plist", c.infoPlist);
        // Neither run below passes --container, so where the program looks depends on the group
        // and on this data directory.
        const std::vector<std::string> environment{"XDG_DATA_HOME=" + dataHome.string(),
                                                   "LANGUAGE=en"};

        auto timeline = tavrin::testing::runProcess(
            program, {"timeline", "--now", "2025-03-01T08:15:00Z"}, environment);
        // An unusable group is no failure for the timeline: it exits with 0 and shows the waiting
        // state. The press below has nowhere to go and must fail with status 2.
        ASSERT_EQ(timeline.exitStatus, 0) << timeline.standardError;
        EXPECT_EQ(nlohmann::json::parse(timeline.standardOutput)["state"], "waitingForApp")
            << timeline.standardOutput;

        auto press = tavrin::testing::runProcess(
            program, {"press", "--habit", countHabit.uuidString(), "--day", "20150"}, environment);
        EXPECT_EQ(press.exitStatus, 2) << press.standardError;
        EXPECT_NE(press.standardError.find("nothing was parked"), std::string::npos);
        // Searches the whole temporary tree, so a queue directory made in any of the places an
        // escaped path could reach is found.
        for (auto& entry : std::filesystem::recursive_directory_iterator(root.path()))
            EXPECT_NE(entry.path().filename(), "pending-actions") << entry.path();
    }
}
