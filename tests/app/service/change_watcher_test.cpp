/*
 * Changes real files in a temporary directory and checks which changes the watcher reports as
 * presses, which as a change of zone, and which it ignores. Each test prepares folders, creates
 * the watcher, acts on the files and then calls readEvents. That call returns even when nothing
 * has happened, and the folders that exist at creation decide what is watched from the start.
 */
#include "app/service/change_watcher.hpp"

#include "support/temporary_directory.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

namespace fs = std::filesystem;

class ChangeWatcherTest : public ::testing::Test {
protected:
    testing::TemporaryDirectory directory;
    const fs::path container = directory / "container";
    const fs::path queue = container / "pending-actions";
    const fs::path zoneFile = directory / "etc/localtime";

    // Only the zone file's folder is created here, not the file or the container. Whether the
    // container and queue exist beforehand is up to each test.
    ChangeWatcher makeWatcher()
    {
        fs::create_directories(zoneFile.parent_path());
        auto made = ChangeWatcher::create(container, zoneFile);
        EXPECT_TRUE(made.has_value());
        return std::move(*made);
    }
};

TEST_F(ChangeWatcherTest, a_press_renamed_into_the_queue_wakes_it)
{
    fs::create_directories(queue);
    auto watcher = makeWatcher();
    // Creating the watcher reports nothing by itself, so a later wake comes from the steps that
    // follow.
    EXPECT_FALSE(watcher.readEvents().presses);
    directory.write("container/pending-actions/.press.tmp", "{}");
    EXPECT_FALSE(watcher.readEvents().presses) << "a temporary file is no press yet";
    // The rename gives the press its final name in one step, so a reader woken by it finds a
    // complete file.
    fs::rename(queue / ".press.tmp", queue / "A.json");
    EXPECT_TRUE(watcher.readEvents().presses);
}

TEST_F(ChangeWatcherTest, the_applications_own_snapshot_writes_do_not_wake_it)
{
    fs::create_directories(queue);
    auto watcher = makeWatcher();
    directory.write("container/.widget-snapshot.json.tmp", "{}");
    // This rename looks like the one that delivers a press, but it happens in the container and
    // not in the queue, so it must not count.
    fs::rename(container / ".widget-snapshot.json.tmp", container / "widget-snapshot.json");
    fs::remove(queue / "nothing.json");
    EXPECT_FALSE(watcher.readEvents().presses);
}

TEST_F(ChangeWatcherTest, a_queue_made_after_it_started_is_watched_too)
{
    fs::create_directories(container);
    auto watcher = makeWatcher();
    fs::create_directory(queue);
    // The new queue itself counts as presses, since some may have landed in it before it was being
    // watched.
    EXPECT_TRUE(watcher.readEvents().presses);
    directory.write("container/pending-actions/B.json", "{}");
    EXPECT_TRUE(watcher.readEvents().presses);
}

TEST_F(ChangeWatcherTest, a_container_made_by_the_first_publish_is_watched_once_asked)
{
    // Creation succeeds although the container does not exist yet.
    auto watcher = makeWatcher();
    fs::create_directories(queue);
    // Has to come after the folders are made and before the press is written, as the watcher had
    // nothing to watch until now.
    watcher.watch();
    directory.write("container/pending-actions/C.json", "{}");
    EXPECT_TRUE(watcher.readEvents().presses);
}

TEST_F(ChangeWatcherTest, a_replaced_zone_file_is_a_change_of_zone_and_no_press)
{
    fs::create_directories(queue);
    auto watcher = makeWatcher();
    directory.write("etc/timezone", "Europe/Berlin");
    EXPECT_FALSE(watcher.readEvents().zone) << "another file of the folder";
    // The link is made under a temporary name and renamed over the zone file's path, so the change
    // arrives as an event in the folder. Making the link does not need its target to exist.
    fs::create_symlink("/usr/share/zoneinfo/Asia/Tokyo", directory / "etc/.localtime.new");
    fs::rename(directory / "etc/.localtime.new", zoneFile);
    const Changes changes = watcher.readEvents();
    EXPECT_TRUE(changes.zone);
    // The queue exists and is watched here too, so this shows that the two kinds of change are
    // kept apart.
    EXPECT_FALSE(changes.presses);
}

} // namespace
} // namespace tavrin::app
