/*
 * Runs the widget program's sync command, which publishes a snapshot and removes the presses it is
 * said to include in one step. SyncFixture starts each test with two parked presses, so a test can
 * name one and see that the other stays. The refusal tests check both halves, that no snapshot was
 * written and that the named press is still parked. The last test holds the container's lock in a
 * child process to show that sync gives up by itself.
 */
#include "core/model/pending_widget_action_coding.hpp"
#include "support/files.hpp"
#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tavrin;
using namespace tavrin::testing;

namespace {

const char* const syncedHabit = "5B1E3A4C-0D2F-4E6A-9B8C-7D6E5F4A3B2C";
const char* const applied = "AAAAAAAA-0000-4000-8000-000000000001";
const char* const later = "BBBBBBBB-0000-4000-8000-000000000002";
class SyncFixture {
public:
    SyncFixture()
    {
        // Each file is named after its id, because parked() looks for a press under that name.
        for (const char* id : {applied, later})
            m_container.write(
                std::string("pending-actions/") + id + ".json",
                *encodePendingWidgetAction({*UUID::parse(id), *UUID::parse(syncedHabit), 1,
                                            PendingWidgetAction::Kind::primary,
                                            *parseInternetDate("2025-03-01T08:15:02Z")}));
    }
    ProcessResult sync(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), {"sync", "--container", m_container.path().string()});
        return runProcess(widgetProgram(), arguments, noSessionBus);
    }
    bool parked(const char* id) const
    {
        return std::filesystem::exists(m_container / "pending-actions" /
                                       (std::string(id) + ".json"));
    }
    std::string snapshot() const { return contentsOf(m_container / "widget-snapshot.json"); }
    const TemporaryDirectory& container() const { return m_container; }

private:
    TemporaryDirectory m_container;
};

} // namespace

TEST(SyncCommand, publishes_and_removes_exactly_the_presses_named)
{
    SyncFixture fixture;
    // The snapshot comes first and every argument after it is the id of a press to remove.
    auto synced = fixture.sync({exampleSnapshotPath, applied});
    EXPECT_EQ(synced.exitStatus, 0) << synced.standardError;
    EXPECT_EQ(synced.standardOutput + synced.standardError, "");
    EXPECT_EQ(fixture.snapshot(), contentsOf(exampleSnapshotPath));
    EXPECT_FALSE(fixture.parked(applied));
    EXPECT_TRUE(fixture.parked(later)) << "a press the snapshot does not include was removed";

    const char* unknown = "CCCCCCCC-0000-4000-8000-000000000003";
    // An id that matches nothing gives status 1, but the known id after it is still removed.
    synced = fixture.sync({exampleSnapshotPath, unknown, later});
    EXPECT_EQ(synced.exitStatus, 1);
    EXPECT_EQ(synced.standardError,
              std::string("tavrin-widget sync: no parked press has the id ") + unknown + "\n");
    EXPECT_FALSE(fixture.parked(later));
}

TEST(SyncCommand, changes_nothing_for_a_refused_document_or_id)
{
    SyncFixture fixture;
    const auto broken = fixture.container().write("broken.json", "{\"day\": 1}");
    auto refused = fixture.sync({broken.string(), applied});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.standardError, "$.validUntil: missing key\n");

    // The good id comes before the bad one and is still parked at the end, so all ids must be
    // checked before anything is changed.
    refused = fixture.sync({exampleSnapshotPath, applied, "not-a-uuid"});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_NE(refused.standardError.find("\"not-a-uuid\" is not a UUID; nothing was changed"),
              std::string::npos)
        << refused.standardError;

    refused = fixture.sync({});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_TRUE(fixture.parked(applied));
    EXPECT_FALSE(std::filesystem::exists(fixture.container() / "widget-snapshot.json"));
}

TEST(SyncCommand, waits_for_no_one_for_ever_and_changes_nothing_while_another_holds_the_lock)
{
    SyncFixture fixture;
    // Another process holds the container's lock and keeps it.
    const pid_t holder = ::fork();
    // The checks that follow kill the child by this number, so a failed fork has to end the test
    // here: kill with -1 would signal every process it may reach.
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The lock is taken on the container directory itself and not on a lock file inside it.
        // flock locks are advisory, so this works only because sync asks for the same one.
        const int directory = ::open(fixture.container().path().c_str(), O_RDONLY | O_DIRECTORY);
        // The child leaves through _exit, so it does not run the exit handlers or flush the
        // buffers it copied from the test process.
        if (directory < 0 || ::flock(directory, LOCK_EX) != 0)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    // Gives the child time to open the directory and take the lock before sync asks for it.
    std::this_thread::sleep_for(std::chrono::milliseconds{300});
    // The holder does not let go while this runs, so the call returns only if sync limits its own
    // wait. Killing the holder afterwards closes its descriptor and so frees the lock.
    auto synced = fixture.sync({exampleSnapshotPath, applied});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(synced.exitStatus, 3) << synced.standardError;
    EXPECT_NE(synced.standardError.find("kept the container locked; nothing was changed"),
              std::string::npos)
        << synced.standardError;
    EXPECT_TRUE(fixture.parked(applied));
    EXPECT_FALSE(std::filesystem::exists(fixture.container() / "widget-snapshot.json"));
}
