/*
 * Checks that a widget snapshot is read from its fixed file name in a container, and that anything
 * unusable gives no snapshot instead of an error. Most tests pass in a file manager for a
 * temporary container, and the last one lets the loader find the container through the
 * environment. The example document from the source tree supplies valid input, so the first test
 * also makes sure that it is varied enough.
 */
#include "core/storage/snapshot_loader.hpp"

#include "core/foundation/file_reading.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "core/storage/app_group.hpp"
#include "support/scoped_environment_variable.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tavrin;
using tavrin::testing::TemporaryDirectory;

namespace {

// The path is joined at compile time from the source directory macro and a literal. The result is
// dereferenced unchecked, so the file must be present.
std::string exampleSnapshot()
{
    return *readRegularFile(TAVRIN_SOURCE_DIR "/data/example-snapshot.json");
}

} // namespace

TEST(SnapshotLoader, the_example_snapshot_covers_every_kind_and_state_and_a_week)
{
    TemporaryDirectory container;
    container.write("widget-snapshot.json", exampleSnapshot());
    auto snapshot = loadSnapshot(FileManager::withContainer(container.path()));
    // Stops the test here if nothing was loaded, since the lines below dereference the snapshot.
    ASSERT_TRUE(snapshot);
    EXPECT_GE(snapshot->habits.size(), 5u);
    EXPECT_EQ(snapshot->week.size(), 7u);
    EXPECT_EQ(snapshot->weekdayInitials.size(), 7u);
    // Guards the example data as much as the decoder: dropping the last habit of some kind from
    // the example fails here and names that kind.
    for (auto kind : {WidgetHabit::Kind::check, WidgetHabit::Kind::count,
                      WidgetHabit::Kind::duration, WidgetHabit::Kind::avoid})
        EXPECT_TRUE(std::any_of(snapshot->habits.begin(), snapshot->habits.end(), [&](auto& habit) {
            return habit.kind == kind;
        })) << toString(kind);
    for (auto state : {WidgetHabit::State::done, WidgetHabit::State::open,
                       WidgetHabit::State::skipped, WidgetHabit::State::slipped})
        EXPECT_TRUE(std::any_of(snapshot->habits.begin(), snapshot->habits.end(), [&](auto& habit) {
            return habit.state == state;
        })) << toString(state);
}

TEST(SnapshotLoader, no_container_no_file_or_a_failed_decode_is_none)
{
    TemporaryDirectory container;
    // The cases build on one another in one container: first no container, then no file, then an
    // empty file, then valid JSON that lacks the required members.
    EXPECT_EQ(loadSnapshot(FileManager::withContainer(container / "absent")), std::nullopt);
    EXPECT_EQ(loadSnapshot(FileManager::withContainer(container.path())), std::nullopt);
    container.write("widget-snapshot.json", "");
    EXPECT_EQ(loadSnapshot(FileManager::withContainer(container.path())), std::nullopt);
    container.write("widget-snapshot.json", "{\"day\": 1}");
    EXPECT_EQ(loadSnapshot(FileManager::withContainer(container.path())), std::nullopt);
}

TEST(SnapshotLoader, a_fifo_or_directory_under_the_file_name_answers_none_at_once)
{
    // Two containers are needed because the one file name can stand for only one kind of entry at
    // a time.
    TemporaryDirectory fifoContainer, directoryContainer;
    // A blocking open of a FIFO without a writer would hang this test.
    ASSERT_EQ(::mkfifo((fifoContainer / "widget-snapshot.json").c_str(), 0600), 0);
    std::filesystem::create_directory(directoryContainer / "widget-snapshot.json");
    EXPECT_EQ(loadSnapshot(FileManager::withContainer(fifoContainer.path())), std::nullopt);
    EXPECT_EQ(loadSnapshot(FileManager::withContainer(directoryContainer.path())), std::nullopt);
}

TEST(SnapshotLoader, a_file_replaced_between_two_calls_is_read_afresh)
{
    TemporaryDirectory container;
    auto manager = FileManager::withContainer(container.path());
    auto first = *decodeWidgetSnapshot(exampleSnapshot());
    container.write("widget-snapshot.json", encodeWidgetSnapshot(first));
    // Also requires that encoding and decoding again give back an equal snapshot.
    EXPECT_EQ(loadSnapshot(manager), first);

    auto second = first;
    // Changes the day and the number of habits, so the second snapshot cannot compare equal to the
    // first. Dropping a habit needs at least one, which the example has.
    second.day += 1;
    second.habits.pop_back();
    container.write("widget-snapshot.json.new", encodeWidgetSnapshot(second));
    // The rename swaps in a different file under the same name. A manager or loader that held on
    // to the first file or its content would still answer with the first snapshot.
    std::filesystem::rename(container / "widget-snapshot.json.new",
                            container / "widget-snapshot.json");
    EXPECT_EQ(loadSnapshot(manager), second);
}

TEST(SnapshotLoader, the_default_lookup_finds_the_group_container_under_the_data_home)
{
    TemporaryDirectory data;
    data.write(appGroupIdentifier() + "/widget-snapshot.json", exampleSnapshot());
    // Declared after the directory and so destroyed before it. It has to be in place before the
    // loader is called without a manager, which then looks for a directory named after the group
    // identifier in this data home.
    tavrin::testing::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", data.path().c_str());
    auto snapshot = loadSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->day, 20150);
}
