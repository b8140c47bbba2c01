/*
 * Checks which file system changes make readEvents() return true for a container directory and the
 * queue directory inside it. The tests change real files in a temporary directory and then ask the
 * watcher at once, without waiting. They start it with the queue present, with the container
 * alone, and with neither, since a directory that appears later has to be picked up too.
 */
#include "app/service/queue_watcher.hpp"

#include "support/temporary_directory.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

namespace fs = std::filesystem;

class QueueWatcherTest : public ::testing::Test {
protected:
    testing::TemporaryDirectory directory;
    // Built from directory, as queue is from container, so the three must stay declared in this
    // order.
    const fs::path container = directory / "container";
    const fs::path queue = container / "pending-actions";
};

TEST_F(QueueWatcherTest, a_press_renamed_into_the_queue_wakes_it)
{
    fs::create_directories(queue);
    auto watcher = QueueWatcher::create(container);
    ASSERT_TRUE(watcher.has_value());
    EXPECT_FALSE(watcher->readEvents());
    directory.write("container/pending-actions/.press.tmp", "{}");
    EXPECT_FALSE(watcher->readEvents()) << "a temporary file is no press yet";
    fs::rename(queue / ".press.tmp", queue / "A.json");
    EXPECT_TRUE(watcher->readEvents());
}

TEST_F(QueueWatcherTest, the_applications_own_snapshot_writes_do_not_wake_it)
{
    fs::create_directories(queue);
    auto watcher = QueueWatcher::create(container);
    ASSERT_TRUE(watcher.has_value());
    directory.write("container/.widget-snapshot.json.tmp", "{}");
    fs::rename(container / ".widget-snapshot.json.tmp", container / "widget-snapshot.json");
    // Removing a file that does not exist is no error and changes nothing in the queue.
    fs::remove(queue / "nothing.json");
    EXPECT_FALSE(watcher->readEvents());
}

TEST_F(QueueWatcherTest, a_queue_made_after_it_started_is_watched_too)
{
    fs::create_directories(container);
    auto watcher = QueueWatcher::create(container);
    ASSERT_TRUE(watcher.has_value());
    fs::create_directory(queue);
    // The new queue directory counts as a wake-up by itself, before any press is in it.
    EXPECT_TRUE(watcher->readEvents());
    directory.write("container/pending-actions/B.json", "{}");
    EXPECT_TRUE(watcher->readEvents());
}

TEST_F(QueueWatcherTest, a_container_made_by_the_first_publish_is_watched_once_asked)
{
    auto watcher = QueueWatcher::create(container);
    ASSERT_TRUE(watcher.has_value());
    fs::create_directories(queue);
    // Neither directory existed at create(), so the watcher has to be told to look again before
    // the write.
    watcher->watch();
    directory.write("container/pending-actions/C.json", "{}");
    EXPECT_TRUE(watcher->readEvents());
}

} // namespace
} // namespace tavrin::app
