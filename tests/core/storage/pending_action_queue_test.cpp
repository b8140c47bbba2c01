/*
 * Checks how presses are parked as JSON files in a pending-actions directory and read back in time
 * order. A temporary container backs each fixture. Presses enter either through park, which
 * exercises the writer, or as raw files placed straight in the directory, which lets a test pick
 * names and contents the writer would not produce. The tests then compare the directory with what
 * pendingActions or parkedPresses returns. Work that changes process limits or needs concurrent
 * writers runs in forked children, whose exit codes carry the verdict back to the parent.
 */
#include "core/storage/pending_action_queue.hpp"

#include "core/foundation/file_reading.hpp"
#include "core/model/pending_widget_action_coding.hpp"
#include "support/temporary_directory.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavrin;
using tavrin::testing::TemporaryDirectory;

namespace {

const UUID habitID = *UUID::parse("5B1E3A4C-0D2F-4E6A-9B8C-7D6E5F4A3B2C");

// The results of both parses are dereferenced unchecked, so the literals passed in must be well
// formed. The habit is the same for every press built here, which leaves id, time and day to tell
// two apart.
PendingWidgetAction press(const char* id, const char* requestedAt, std::int64_t day = 20150)
{
    return {*UUID::parse(id), habitID, day, PendingWidgetAction::Kind::primary,
            *parseInternetDate(requestedAt)};
}

// Goes through the real encoder, so a file written by hand has the same bytes as a parked one and
// differs from it at most in its name.
std::string fileFor(const char* id, const char* requestedAt)
{
    return *encodePendingWidgetAction(press(id, requestedAt));
}

// Names in the order the platform lists them, which the queue keeps for equal times.
std::vector<std::string> listingOrder(const std::filesystem::path& directory)
{
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    return names;
}

// Maps every entry's name to its content. Directories and other entries that cannot be read as
// regular files still get a key, so tests can count them too. The iterator throws if the directory
// does not exist.
std::map<std::string, std::string> filesIn(const std::filesystem::path& directory)
{
    std::map<std::string, std::string> files;
    for (auto& entry : std::filesystem::directory_iterator(directory))
        files[entry.path().filename().string()] =
            readRegularFile(entry.path()).value_or("(unreadable)");
    return files;
}

// The child leaves through _exit, which skips destructors and exit handlers. Otherwise it could
// delete the temporary container that the parent is still using, or flush the test output a second
// time.
pid_t runInChild(const std::function<int()>& body)
{
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    return child;
}

// Blocks until the child ends. A child killed by a signal gives -1, which no exit code can equal,
// since those run from 0 to 255.
int exitStatusOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class PendingActionQueueTest : public ::testing::Test {
protected:
    std::filesystem::path queueDirectory() const { return container / "pending-actions"; }
    // Bypasses park, so neither the name nor the content has to be one the queue would write.
    void writeQueueFile(std::string_view name, std::string_view contents) const
    {
        container.write("pending-actions/" + std::string(name), contents);
    }

    // Must stay declared before the queue, whose initializer takes its path from this member.
    TemporaryDirectory container;
    PendingActionQueue queue{FileManager::withContainer(container.path())};
};

} // namespace

TEST_F(PendingActionQueueTest, park_writes_one_compact_file_named_by_the_upper_case_id)
{
    // The id is given in lower case and the time with a fraction, to show what encoding changes:
    // the id comes out in upper case and 08:15:00.900 is cut to 08:15:00, not rounded up to
    // 08:15:01.
    auto action = press("6f9619ff-8b86-d011-b42d-00c04fc964ff", "2025-03-01T08:15:00.900Z");
    EXPECT_TRUE(queue.park(action));
    auto files = filesIn(queueDirectory());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->first, "6F9619FF-8B86-D011-B42D-00C04FC964FF.json");
    EXPECT_EQ(files.begin()->second,
              "{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"habitID\":"
              "\"5B1E3A4C-0D2F-4E6A-9B8C-7D6E5F4A3B2C\",\"day\":20150,\"kind\":\"primary\","
              "\"requestedAt\":\"2025-03-01T08:15:00Z\"}");
    // Equality with a whole-second press confirms that the fraction is gone from the stored record
    // and does not come back on reading.
    EXPECT_EQ(queue.pendingActions(),
              std::vector{press("6F9619FF-8B86-D011-B42D-00C04FC964FF", "2025-03-01T08:15:00Z")});
}

TEST_F(PendingActionQueueTest, lists_earliest_first_and_keeps_the_listing_order_for_equal_times)
{
    // A and C at 08:15:02, B at 08:15:01, as in C, A, B listed gives B, C, A;
    // the platform picks the listing order, so the expectation follows it.
    const std::map<std::string, const char*> timeOfFile = {
        {"AAAAAAAA-0000-4000-8000-000000000001.json", "2025-03-01T08:15:02Z"},
        {"BBBBBBBB-0000-4000-8000-000000000002.json", "2025-03-01T08:15:01Z"},
        {"CCCCCCCC-0000-4000-8000-000000000003.json", "2025-03-01T08:15:02Z"},
        {"DDDDDDDD-0000-4000-8000-000000000004.json", "2025-03-01T08:15:02Z"},
        {"EEEEEEEE-0000-4000-8000-000000000005.json", "2025-03-01T08:15:00Z"},
    };
    // A UUID's text is 36 characters long, so substr(0, 36) drops ".json" and leaves the id that
    // goes into the content.
    for (auto& [name, time] : timeOfFile)
        writeQueueFile(name, fileFor(name.substr(0, 36).c_str(), time));

    std::vector<std::string> expected;
    // Builds the expectation as a stable sort would: for each time in ascending order, take the
    // matching names as the directory lists them. That gives E, then B, then A, C and D in
    // whatever order the platform has them. It relies on the directory staying unchanged between
    // the listings.
    for (const char* time :
         {"2025-03-01T08:15:00Z", "2025-03-01T08:15:01Z", "2025-03-01T08:15:02Z"})
        for (auto& name : listingOrder(queueDirectory()))
            if (std::string_view(timeOfFile.at(name)) == time)
                expected.push_back(name.substr(0, 36));

    std::vector<std::string> listed;
    for (auto& action : queue.pendingActions())
        listed.push_back(action.id.uuidString());
    EXPECT_EQ(listed, expected);
}

TEST_F(PendingActionQueueTest, only_decodable_json_files_are_listed_and_nothing_is_removed)
{
    const char* id = "AAAAAAAA-0000-4000-8000-000000000001";
    auto valid = fileFor(id, "2025-03-01T08:15:00Z");
    // The first five files hold the same valid press, so their names alone decide. Only x.json
    // ends in a lower-case ".json"; "json" lacks the dot and z.json.tmp has a further suffix.
    writeQueueFile("x.json", valid);
    writeQueueFile("y.JSON", valid);
    writeQueueFile("z.json.tmp", valid);
    writeQueueFile("json", valid);
    writeQueueFile("noextension", valid);
    writeQueueFile("w.json", "{}");
    // Drops the closing brace, so the name is right but the JSON is incomplete.
    writeQueueFile("cut.json", valid.substr(0, valid.size() - 1));
    // Well-formed JSON with every member present, refused because of its kind "secondary".
    writeQueueFile("other-kind.json",
                   R"({"id":"BBBBBBBB-0000-4000-8000-000000000002","habitID":)"
                   R"("5B1E3A4C-0D2F-4E6A-9B8C-7D6E5F4A3B2C","day":1,"kind":"secondary",)"
                   R"("requestedAt":"2025-03-01T08:15:00Z"})");
    auto before = filesIn(queueDirectory());

    EXPECT_EQ(queue.pendingActions(), std::vector{press(id, "2025-03-01T08:15:00Z")});
    // Listing only reads: files it cannot decode stay where they are with their bytes unchanged.
    EXPECT_EQ(filesIn(queueDirectory()), before);
}

TEST_F(PendingActionQueueTest, parking_removes_only_its_own_temporary_files_older_than_an_hour)
{
    // This local string hides the press function, which is why the calls below are written
    // ::press.
    const std::string press = "AAAAAAAA-0000-4000-8000-000000000001.json";
    const std::string ownTemporary = "." + press + ".BBBBBBBB-0000-4000-8000-000000000002.tmp";
    // Each name that must stay differs from the writer's pattern, a dot, the press's file name, a
    // dot, a UUID and ".tmp", in one respect: a further suffix, no leading dot, or a middle part
    // that is not a UUID followed by ".json".
    const std::map<std::string, bool> oldAndRemoved = {
        {ownTemporary, true},
        {"." + press + ".CCCCCCCC-0000-4000-8000-000000000003.tmp.fresh", false},
        {press, false},
        {"DDDDDDDD-0000-4000-8000-000000000004.json.tmp", false},
        {".notes.txt.EEEEEEEE-0000-4000-8000-000000000005.tmp", false},
        {".x.json.FFFFFFFF-0000-4000-8000-000000000006.tmp", false},
        {"foreign.txt", false},
    };
    const auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    for (const auto& [name, removed] : oldAndRemoved) {
        writeQueueFile(name,
                       fileFor("AAAAAAAA-0000-4000-8000-000000000001", "2025-03-01T08:15:00Z"));
        // Has to come after the write, which sets the time to now. With every one of these files
        // two hours old, only the name can decide which is removed.
        std::filesystem::last_write_time(queueDirectory() / name, twoHoursAgo);
    }
    // Has the right name but keeps its current time, so age alone protects it.
    const std::string freshTemporary = "." + press + ".BBBBBBBB-0000-4000-8000-000000000007.tmp";
    writeQueueFile(freshTemporary, "{");
    // Has both the right name and the right age, so only its being a directory protects it.
    const std::string oldDirectory = "." + press + ".BBBBBBBB-0000-4000-8000-000000000008.tmp";
    std::filesystem::create_directory(queueDirectory() / oldDirectory);
    std::filesystem::last_write_time(queueDirectory() / oldDirectory, twoHoursAgo);

    // One park in sixteen looks, by the first byte of the press's id.
    ASSERT_TRUE(
        queue.park(::press("10000000-8B86-4011-B42D-00C04FC964FF", "2025-03-01T08:15:00Z")));
    // The two ids lie on either side of the boundary: a first byte of 0x10 leaves the old
    // temporary file in place, while 0x0F in the next park sets off the removal.
    EXPECT_EQ(filesIn(queueDirectory()).count(ownTemporary), 1u);
    ASSERT_TRUE(
        queue.park(::press("0F9619FF-8B86-4011-B42D-00C04FC964FF", "2025-03-01T08:15:00Z")));

    auto remaining = filesIn(queueDirectory());
    for (const auto& [name, removed] : oldAndRemoved)
        EXPECT_EQ(remaining.count(name), removed ? 0u : 1u) << name;
    EXPECT_EQ(remaining.count(freshTemporary), 1u) << "a parker may be writing it now";
    EXPECT_EQ(remaining.count(oldDirectory), 1u) << "only files are the widget's";
    EXPECT_EQ(remaining.count("0F9619FF-8B86-4011-B42D-00C04FC964FF.json"), 1u);
    // Seven listed files less the one removed, plus the fresh temporary file, the old directory
    // and the two parked presses, makes 10. An exact total also catches a temporary file left
    // behind by either park.
    EXPECT_EQ(remaining.size(), oldAndRemoved.size() - 1 + 4);
}

TEST_F(PendingActionQueueTest,
       a_record_comes_from_the_file_content_whatever_its_name_or_extra_members)
{
    // Differs from a parked file in its name, member order, lower-case habit id, time zone offset
    // and the additional "source" member.
    writeQueueFile("renamed.json",
                   R"({"requestedAt":"2025-03-01T09:15:00.750+01:00","kind":"primary",)"
                   R"("habitID":"5b1e3a4c-0d2f-4e6a-9b8c-7d6e5f4a3b2c","day":20150,)"
                   R"("id":"CCCCCCCC-0000-4000-8000-000000000003","source":"medium"})");
    // 09:15:00.750 at +01:00 is 08:15:00.750 in UTC. Decoding keeps the fraction, although
    // encoding drops it.
    EXPECT_EQ(queue.pendingActions(), std::vector{press("CCCCCCCC-0000-4000-8000-000000000003",
                                                        "2025-03-01T08:15:00.750Z")});
}

TEST_F(PendingActionQueueTest, entries_that_are_not_regular_files_are_skipped_without_blocking)
{
    std::filesystem::create_directories(queueDirectory() / "folder.json");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // blocking open would hang the test.
    ASSERT_EQ(::mkfifo((queueDirectory() / "fifo.json").c_str(), 0600), 0);
    // The target is never created, so the entry shows up in the listing but cannot be opened.
    std::filesystem::create_symlink(container / "nowhere", queueDirectory() / "dangling.json");
    writeQueueFile("x.json",
                   fileFor("AAAAAAAA-0000-4000-8000-000000000001", "2025-03-01T08:15:00Z"));
    EXPECT_EQ(queue.pendingActions().size(), 1u);
}

TEST_F(PendingActionQueueTest, without_a_container_park_succeeds_and_writes_nothing)
{
    auto missing = container / "absent";
    PendingActionQueue nowhere{FileManager::withContainer(missing)};
    // A missing container counts as nothing to do, not as an error, and park must not create the
    // container on its own.
    EXPECT_TRUE(
        nowhere.park(press("AAAAAAAA-0000-4000-8000-000000000001", "2025-03-01T08:15:00Z")));
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(nowhere.pendingActions().empty());
}

TEST_F(PendingActionQueueTest,
       a_plain_file_in_place_of_the_queue_directory_fails_park_and_lists_nothing)
{
    // Has to be written before any park, as it takes the name the queue's directory would have.
    container.write("pending-actions", "not a directory");
    EXPECT_EQ(queue.park(press("AAAAAAAA-0000-4000-8000-000000000001", "2025-03-01T08:15:00Z")),
              failed(PlatformError{ENOTDIR, "Not a directory"}));
    EXPECT_TRUE(queue.pendingActions().empty());
    EXPECT_EQ(readRegularFile(container / "pending-actions"), "not a directory");
}

TEST_F(PendingActionQueueTest,
       a_write_cut_short_by_the_file_size_limit_reports_an_error_and_leaves_no_file)
{
    // Runs in a child because the lowered limit and the ignored signal apply to the whole process
    // and would affect later tests. The comparison result travels back as the exit code.
    pid_t child = runInChild([&] {
        // Past the limit a write fails with EFBIG instead of killing the process.
        ::signal(SIGXFSZ, SIG_IGN);
        // Sets both the soft and the hard limit to 16 bytes. An encoded press is far longer, so
        // its write cannot complete.
        rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto parked =
            queue.park(press("AAAAAAAA-0000-4000-8000-000000000001", "2025-03-01T08:15:00Z"));
        return parked == failed(PlatformError{EFBIG, "File too large"}) ? 0 : 1;
    });
    EXPECT_EQ(exitStatusOf(child), 0);
    // Shows that the partial temporary file is cleaned up as well. The directory itself must exist
    // by now, or listing it would throw.
    EXPECT_TRUE(filesIn(queueDirectory()).empty());
}

TEST_F(PendingActionQueueTest, presses_parked_by_several_processes_are_always_listed_complete)
{
    constexpr int writerCount = 3;
    constexpr int pressesPerWriter = 1000;

    // The lister checks, while the writers run, that every "*.json" name it
    // saw just before a listing is read back whole, and that each record is
    // intact; a torn or partial file would be skipped and missed.
    std::filesystem::create_directories(queueDirectory());
    // Serves only as a stop signal and carries no data. When the last copy of the write end
    // closes, the lister's poll reports a hang-up. This is why the lister closes its own copy
    // first; otherwise it would never see one.
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    pid_t lister = runInChild([&] {
        ::close(stop[1]);
        int listings = 0;
        // Exit codes tell the failures apart: 2 for a damaged record, 3 for a missing press or
        // wrong order, 4 if the stop signal was there before a first full round. The counter goes
        // up only after a round that was not the last.
        for (bool last = false;; ++listings) {
            pollfd finished{stop[0], POLLIN, 0};
            // Set before the listing rather than after it, so the final round starts once all
            // writers have ended and checks the complete queue.
            last = ::poll(&finished, 1, 0) > 0;
            // Names are collected before the listing. Files are only added during the run, so a
            // name seen here must be in the later result, while presses that arrive in between are
            // simply extra and erase nothing.
            std::set<std::string> names;
            for (auto& name : listingOrder(queueDirectory()))
                if (name.ends_with(".json"))
                    names.insert(name.substr(0, 36));
            auto actions = queue.pendingActions();
            for (auto& action : actions) {
                names.erase(action.id.uuidString());
                if (action.habitID != habitID || action.day < 0 || action.day >= writerCount)
                    return 2;
            }
            if (!names.empty() ||
                !std::is_sorted(actions.begin(), actions.end(),
                                [](auto& a, auto& b) { return a.requestedAt < b.requestedAt; }))
                return 3;
            if (last)
                return listings > 0 ? 0 : 4;
        }
    });
    ::close(stop[0]);

    std::vector<pid_t> writers;
    for (int writer = 0; writer < writerCount; ++writer)
        writers.push_back(runInChild([&, writer] {
            for (int i = 0; i < pressesPerWriter; ++i) {
                // The writer's index, 0 to 2, serves as the day, which gives the lister a range to
                // check. Random ids keep the processes from choosing the same file name.
                PendingWidgetAction action{UUID::random(), habitID, writer,
                                           PendingWidgetAction::Kind::primary, currentDate()};
                if (!queue.park(action))
                    return 1;
            }
            return 0;
        }));
    // The writers inherited the write end of the pipe, so they must all have ended before the
    // parent closes its copy, or the lister would keep waiting for the hang-up.
    for (pid_t writer : writers)
        EXPECT_EQ(exitStatusOf(writer), 0);
    ::close(stop[1]);
    EXPECT_EQ(exitStatusOf(lister), 0);

    // Three writers with 1000 presses each make 3000. The same count of directory entries below
    // means that no temporary file is left.
    EXPECT_EQ(queue.pendingActions().size(), std::size_t(writerCount * pressesPerWriter));
    auto names = listingOrder(queueDirectory());
    EXPECT_EQ(names.size(), std::size_t(writerCount * pressesPerWriter));
    EXPECT_TRUE(std::all_of(names.begin(), names.end(),
                            [](auto& name) { return name.ends_with(".json"); }));
}

TEST_F(PendingActionQueueTest, parked_presses_are_the_pending_actions_with_the_names_of_their_files)
{
    writeQueueFile("late.json",
                   fileFor("AAAAAAAA-0000-4000-8000-000000000001", "2025-03-01T08:15:02Z"));
    writeQueueFile("early.json",
                   fileFor("BBBBBBBB-0000-4000-8000-000000000002", "2025-03-01T08:15:01Z"));
    // Neither this file nor the hidden one may appear. The hidden one holds the earliest time, so
    // it would come first if it were taken for a press.
    writeQueueFile("broken.json", "{}");
    writeQueueFile(".hidden.json.0.tmp",
                   fileFor("CCCCCCCC-0000-4000-8000-000000000003", "2025-03-01T08:15:00Z"));

    auto presses = queue.parkedPresses();
    std::vector<PendingWidgetAction> actions;
    std::vector<std::string> names;
    // Splits each pair into two lists of the same order, so that the actions can be compared with
    // pendingActions and the names with the files on disk.
    for (auto& parked : presses) {
        actions.push_back(parked.action);
        names.push_back(parked.fileName);
    }
    EXPECT_EQ(actions, queue.pendingActions());
    EXPECT_EQ(names, (std::vector<std::string>{"early.json", "late.json"}));
}
