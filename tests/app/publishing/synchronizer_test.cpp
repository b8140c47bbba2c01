/*
 * Runs synchronize against a real store and a container folder and follows what becomes of parked
 * presses. A test parks presses, syncs, and then looks in three places: the report's counts, the
 * progress in the store, and what is left or published in the container. Presses can end up
 * applied, dropped or waiting, and a failed sync must leave no snapshot behind.
 */
#include "app/publishing/synchronizer.hpp"

#include "app/publishing/store_fixture.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "core/storage/pending_action_queue.hpp"
#include "support/files.hpp"

#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

class SynchronizerTest : public testing::StoreFixture {
protected:
    // The order of these members matters: fileManager is built from container, and container from
    // the base class's directory, which already exists by then.
    const std::filesystem::path container = directory / "container";
    const FileManager fileManager = FileManager::withContainer(container);
    const Date now = *parseInternetDate("2024-10-04T12:00:00Z"); // in day 20000

    void SetUp() override
    {
        // This override hides the base version, so without the call the store would never be
        // opened.
        StoreFixture::SetUp();
        // The widget parks presses only in a container that exists.
        std::filesystem::create_directory(container);
        // Replaces whatever mode the umask left with 0700, access for the owner alone.
        std::filesystem::permissions(container, std::filesystem::perms::owner_all);
    }

    // Each press gets its own random id, so two presses of the same habit on the same day remain
    // two. They all carry the same time.
    PendingWidgetAction park(const Habit& habit, std::int64_t day)
    {
        PendingWidgetAction press{UUID::random(), habit.id, day, PendingWidgetAction::Kind::primary,
                                  wholeSeconds(now)};
        EXPECT_TRUE(PendingActionQueue(fileManager).park(press).has_value());
        return press;
    }

    SyncReport sync()
    {
        auto report = synchronize(*store, fileManager, now, WeekdayInitials{});
        EXPECT_TRUE(report.has_value()) << (report ? "" : report.error().description);
        // A failed sync has already failed the test above; the default report lets the remaining
        // checks run without reading an empty result.
        return report.value_or(SyncReport{});
    }

    std::size_t parked() const { return PendingActionQueue(fileManager).pendingActions().size(); }

    WidgetSnapshot published() const
    {
        auto snapshot =
            decodeWidgetSnapshot(::tavrin::testing::contentsOf(container / "widget-snapshot.json"));
        EXPECT_TRUE(snapshot.has_value());
        return snapshot.value_or(WidgetSnapshot{});
    }
};

TEST_F(SynchronizerTest, presses_are_applied_in_order_once_and_then_removed)
{
    // With a target of 2 the habit needs both of its presses: 0, then 1 and open, then 2 and done.
    const Habit water = add("Water", Kind::count, today - 5, 2);
    const Habit read = add("Read", Kind::check, today - 5);
    park(water, today);
    park(read, today);
    park(water, today);

    EXPECT_EQ(sync().appliedPresses, 3);
    EXPECT_EQ(parked(), 0u);
    EXPECT_EQ(*store->progress(water.id, today), (DayProgress{2, State::done}));
    auto snapshot = published();
    EXPECT_EQ(snapshot.day, today);
    EXPECT_EQ(snapshot.done, 2);

    // Nothing is parked any more, so a second sync must change nothing. Read shows this best: a
    // check toggles, so applying its press again would take it from done back to 0 and open.
    EXPECT_EQ(sync().appliedPresses, 0);
    EXPECT_EQ(*store->progress(read.id, today), (DayProgress{1, State::done}));
}

TEST_F(SynchronizerTest, a_press_stored_before_a_crash_is_removed_but_not_applied_again)
{
    const Habit read = add("Read", Kind::check, today - 5);
    const auto press = park(read, today);
    // The state a sync killed between its store and the removal leaves.
    set(read, today, {1, State::done});
    // The mark is what tells the next sync that this press is already in the stored progress,
    // though its entry is still in the queue.
    ASSERT_TRUE(store->markPressApplied(press.id).has_value());

    const auto report = sync();
    EXPECT_EQ(report.appliedPresses, 0);
    EXPECT_EQ(parked(), 0u);
    EXPECT_EQ(*store->progress(read.id, today), (DayProgress{1, State::done}));
    // The mark is needed only while the press is still parked, so it goes once the press has been
    // removed.
    EXPECT_FALSE(*store->isPressApplied(press.id));
}

TEST_F(SynchronizerTest, each_press_goes_to_its_own_day_and_a_later_day_waits)
{
    const Habit read = add("Read", Kind::check, today - 5);
    park(read, today - 2);
    const auto later = park(read, today + 1);
    Habit gone;
    // This habit is never added to the store, so its press has nothing to act on and is counted as
    // dropped.
    gone.id = UUID::random();
    park(gone, today);

    const auto report = sync();
    EXPECT_EQ(report.appliedPresses, 1);
    EXPECT_EQ(report.droppedPresses, 1);
    EXPECT_EQ(report.waitingPresses, 1);
    EXPECT_EQ(*store->progress(read.id, today - 2), (DayProgress{1, State::done}));
    // Neither the press for two days ago nor the one for tomorrow may touch today, which keeps its
    // default progress.
    EXPECT_EQ(*store->progress(read.id, today), DayProgress{});
    const auto left = PendingActionQueue(fileManager).pendingActions();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().id, later.id);
    // lastSeven starts at today - 7, so index 5 is today - 2, the day the late press belonged to.
    EXPECT_EQ(published().habits.front().lastSeven.at(5), "done");
}

TEST_F(SynchronizerTest, a_queue_that_cannot_be_read_applies_and_publishes_nothing)
{
    add("Read", Kind::check, today - 5);
    // A plain file stands where the queue's directory belongs. The sync has to report this as a
    // failure and not take it for an empty queue.
    directory.write("container/pending-actions", "not a directory");
    auto report = synchronize(*store, fileManager, now, WeekdayInitials{});
    ASSERT_FALSE(report.has_value());
    EXPECT_EQ(report.error().kind, SyncFailure::Kind::unusableContainer);
    EXPECT_FALSE(std::filesystem::exists(container / "widget-snapshot.json"));
}

} // namespace
} // namespace tavrin::app
