/*
 * Fills a store by hand, builds a snapshot from it and checks streaks, the past seven days, the
 * totals for the day and the moment the snapshot expires. Habits and their progress must be in the
 * store before the snapshot is built, since it reads them at that point. Rows come back in the
 * order the habits were added, which is what lets the tests pick them by index.
 */
#include "app/publishing/snapshot_builder.hpp"

#include "app/publishing/store_fixture.hpp"
#include "core/model/widget_snapshot_coding.hpp"

#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;
using Words = std::vector<std::string>;

// A Friday.
const WeekdayInitials initials{"M", "T", "W", "T", "F", "S", "S"};

class SnapshotBuilderTest : public testing::StoreFixture {
protected:
    WidgetSnapshot build()
    {
        auto snapshot = buildSnapshot(*store, DayClock{}, today, initials);
        EXPECT_TRUE(snapshot.has_value());
        return *snapshot;
    }
};

TEST_F(SnapshotBuilderTest, history_words_and_streaks_count_finished_days_only)
{
    const Habit read = add("Read", Kind::check, today - 10);
    set(read, today - 1, {1, State::done});
    set(read, today - 2, {0, State::skipped});
    set(read, today - 3, {1, State::done});
    set(read, today, {1, State::done});
    const Habit sugar = add("No sugar", Kind::avoid, today - 3);
    set(sugar, today - 2, {0, State::slipped});
    const Habit water = add("Water", Kind::count, today - 1, 8);
    set(water, today - 1, {5, State::open});

    const auto snapshot = build();
    ASSERT_EQ(snapshot.habits.size(), 3u);
    const auto& readRow = snapshot.habits[0];
    EXPECT_EQ(readRow.lastSeven,
              (Words{"missed", "missed", "missed", "missed", "done", "skipped", "done"}));
    // Yesterday and three days ago; the skipped day between neither adds nor breaks.
    EXPECT_EQ(readRow.streak, 2);
    // Today's result shows up in state and value, but not in lastSeven or the streak. Counting it
    // would have made the streak 3 instead of 2.
    EXPECT_EQ(readRow.state, State::done);
    EXPECT_EQ(readRow.value, 1);

    const auto& sugarRow = snapshot.habits[1];
    // Kept unless slipped; nothing before it was added.
    EXPECT_EQ(sugarRow.lastSeven,
              (Words{"none", "none", "none", "none", "done", "slipped", "done"}));
    // Only yesterday counts, because the slip two days ago ended the run that began when the habit
    // was added.
    EXPECT_EQ(sugarRow.streak, 1);

    const auto& waterRow = snapshot.habits[2];
    // Yesterday closed at 5 of 8 and still open. Partial progress counts as missed and leaves no
    // streak.
    EXPECT_EQ(waterRow.lastSeven.back(), "missed");
    EXPECT_EQ(waterRow.streak, 0);
}

TEST_F(SnapshotBuilderTest, a_streak_passes_days_without_rows_it_was_not_due_and_ends_at_a_gap)
{
    // Due Monday to Friday; today is a Friday.
    Habit work = add("Work out", Kind::check, today - 30);
    // Bit 0 is Monday, so the five low bits are Monday to Friday. The change is made on the local
    // copy, which isDueOn reads below, and then saved for the snapshot to use.
    work.weekdays = 0b001'1111;
    ASSERT_TRUE(store->update(work).has_value());
    // Done on every working day since Tuesday last week, across the weekend;
    // Monday before is a gap, so the Friday before it no longer counts.
    for (std::int64_t day = today - 10; day < today; ++day)
        if (isDueOn(work, day))
            set(work, day, {1, State::done});
    set(work, today - 14, {1, State::done});
    // Kept every day since it was added, with no row at all.
    add("No sugar", Kind::avoid, today - 30);

    const auto snapshot = build();
    // Tuesday to Friday last week and Monday to Thursday this week give 4 + 4 = 8. The weekend
    // between them is passed over, and today's missing row does not end the run.
    EXPECT_EQ(snapshot.habits[0].streak, 8);
    // The days from today - 30 to yesterday are 30, each kept because an avoid habit without a row
    // has not slipped.
    EXPECT_EQ(snapshot.habits[1].streak, 30);
}

TEST_F(SnapshotBuilderTest, due_counts_the_habits_due_that_day_except_avoid_habits)
{
    const Habit read = add("Read", Kind::check, today - 10);
    set(read, today - 3, {1, State::done});
    add("No sugar", Kind::avoid, today - 10);
    Habit weekend = add("Long run", Kind::check, today - 10);
    weekend.weekdays = 0b110'0000;
    ASSERT_TRUE(store->update(weekend).has_value());
    set(weekend, today - 6, {1, State::done});
    Habit archived = add("Old", Kind::check, today - 10);
    archived.archived = true;
    ASSERT_TRUE(store->update(archived).has_value());

    const auto snapshot = build();
    // Not due on a Friday, or archived: not shown.
    ASSERT_EQ(snapshot.habits.size(), 2u);
    EXPECT_EQ(snapshot.habits[0].name, "Read");
    EXPECT_EQ(snapshot.habits[1].name, "No sugar");
    // Read alone is counted. No sugar is listed but is an avoid habit, so it adds to neither due
    // nor done.
    EXPECT_EQ(snapshot.due, 1);
    EXPECT_EQ(snapshot.done, 0);

    // The week runs from six days ago up to and including today, whereas lastSeven ends with
    // yesterday.
    ASSERT_EQ(snapshot.week.size(), 7u);
    // The values are the day, the number done, the number due and whether it is today. On Saturday
    // both Read and Long run were due and only Long run was done, hence 1 of 2; the archived habit
    // is left out of past days as well.
    EXPECT_EQ(snapshot.week.front(), (WidgetDay{today - 6, 1, 2, false})); // Saturday
    EXPECT_EQ(snapshot.week[3], (WidgetDay{today - 3, 1, 1, false}));
    EXPECT_EQ(snapshot.week.back(), (WidgetDay{today, 0, 1, true}));
    // The initials are passed in starting from Monday and come back turned to line up with the
    // week, which here starts on a Saturday.
    EXPECT_EQ(snapshot.weekdayInitials, (Words{"S", "S", "M", "T", "W", "T", "F"}));
}

TEST_F(SnapshotBuilderTest, the_snapshot_lasts_until_the_next_day_begins_and_decodes)
{
    add("Read", Kind::check, today);
    // With days beginning at 03:00, the published day ends at 03:00 the next morning rather than
    // at midnight.
    auto snapshot = buildSnapshot(*store, DayClock{3}, today, initials);
    ASSERT_TRUE(snapshot.has_value());
    EXPECT_EQ(formatInternetDate(snapshot->validUntil), "2024-10-05T03:00:00Z");
    auto decoded = decodeWidgetSnapshot(encodeWidgetSnapshot(*snapshot));
    ASSERT_TRUE(decoded.has_value());
    // Comparing the whole snapshot catches a field that is lost or altered between encoding and
    // decoding.
    EXPECT_EQ(*decoded, *snapshot);
}

} // namespace
} // namespace tavrin::app
