/*
 * Pins the folding of parked presses into a widget snapshot. A press is matched to a habit by id
 * and to the snapshot by day; it changes that habit's state and value, and entering or leaving
 * done moves a running total by one. After the last press the total is limited to due and to zero,
 * then written to the snapshot and to the first week column marked today. Most checks compare
 * whole values, so that an unintended change shows.
 */
#include "core/timeline/applying_pending_actions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

using namespace tavrin;

namespace {

using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

constexpr std::int64_t today = 20'000;

// The id is random, so a test that needs two habits with the same id has to copy one.
WidgetHabit habit(Kind kind, State state, std::int64_t value, std::int64_t target,
                  bool usesTimer = false)
{
    WidgetHabit result;
    result.id = UUID::random();
    result.name = "habit";
    result.kind = kind;
    result.state = state;
    result.value = value;
    result.target = target;
    result.usesTimer = usesTimer;
    return result;
}

// The total and due are taken as given, not counted from the habits, so a test can start from
// values that are out of range.
WidgetSnapshot snapshotWith(std::vector<WidgetHabit> habits, std::int64_t done, std::int64_t due)
{
    WidgetSnapshot snapshot;
    snapshot.day = today;
    snapshot.validUntil = distantFuture();
    snapshot.done = done;
    snapshot.due = due;
    snapshot.habits = std::move(habits);
    // Today sits at index 1, the column the tests check; its neighbours must stay as they are.
    snapshot.week = {{today - 1, 3, 4, false}, {today, done, due, true}, {today + 1, 0, 4, false}};
    snapshot.weekdayInitials = {"M", "T", "W"};
    return snapshot;
}

// Each press gets an id of its own, so two presses on one habit are two separate actions.
PendingWidgetAction pressOn(const UUID& habitID, std::int64_t day = today)
{
    return PendingWidgetAction{UUID::random(), habitID, day, PendingWidgetAction::Kind::primary,
                               currentDate()};
}

} // namespace

TEST(ApplyingPendingActions, one_press_changes_a_habit_as_the_table_says)
{
    struct Row {
        Kind kind;
        bool usesTimer;
        State before;
        std::int64_t valueBefore;
        std::int64_t target;
        State after;
        std::int64_t valueAfter;
        std::int64_t doneChange;
    };
    // A skipped habit only opens and keeps its value. A check flips between 0 and 1. A count adds
    // one and is done on reaching its target: 7 of 8 gives 8 and +1, while 5 of 8 gives 6 with its
    // state kept. A duration without a timer jumps between 0 and its target; with a timer, or for
    // avoid, a press does nothing beyond un-skipping. A done count going from 8 to 9 leaves the
    // total alone, since it was done before.
    const Row rows[] = {
        {Kind::check, false, State::skipped, 0, 1, State::open, 0, 0},
        {Kind::count, false, State::skipped, 7, 8, State::open, 7, 0},
        {Kind::duration, true, State::skipped, 5, 20, State::open, 5, 0},
        {Kind::avoid, false, State::skipped, 0, 1, State::open, 0, 0},
        {Kind::check, false, State::done, 1, 1, State::open, 0, -1},
        {Kind::check, false, State::open, 0, 1, State::done, 1, +1},
        {Kind::check, false, State::slipped, 0, 1, State::done, 1, +1},
        {Kind::count, false, State::done, 8, 8, State::done, 9, 0},
        {Kind::count, false, State::open, 7, 8, State::done, 8, +1},
        {Kind::count, false, State::slipped, 9, 8, State::done, 10, +1},
        {Kind::count, false, State::open, 5, 8, State::open, 6, 0},
        {Kind::count, false, State::slipped, 5, 8, State::slipped, 6, 0},
        {Kind::duration, false, State::done, 20, 20, State::open, 0, -1},
        {Kind::duration, false, State::open, 3, 20, State::done, 20, +1},
        {Kind::duration, false, State::slipped, 0, 20, State::done, 20, +1},
        {Kind::duration, true, State::done, 20, 20, State::done, 20, 0},
        {Kind::duration, true, State::open, 3, 20, State::open, 3, 0},
        {Kind::duration, true, State::slipped, 3, 20, State::slipped, 3, 0},
        {Kind::avoid, false, State::done, 0, 1, State::done, 0, 0},
        {Kind::avoid, false, State::open, 0, 1, State::open, 0, 0},
        {Kind::avoid, false, State::slipped, 1, 1, State::slipped, 1, 0},
    };
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const Row& row = rows[index];
        WidgetHabit pressed =
            habit(row.kind, row.before, row.valueBefore, row.target, row.usesTimer);
        // 2 of 4 leaves room for one step either way, so the final clamp cannot hide a wrong
        // change.
        WidgetSnapshot before = snapshotWith({pressed}, 2, 4);

        WidgetSnapshot after = applyingPendingActions(before, std::vector{pressOn(pressed.id)});

        // Starting from the pressed habit makes the comparison cover the fields a press must not
        // touch.
        WidgetHabit expected = pressed;
        expected.state = row.after;
        expected.value = row.valueAfter;
        EXPECT_EQ(after.habits.front(), expected) << "row " << index;
        EXPECT_EQ(after.done, 2 + row.doneChange) << "row " << index;
        EXPECT_EQ(after.week[1].done, 2 + row.doneChange) << "row " << index;
    }
}

TEST(ApplyingPendingActions, changes_only_the_pressed_habit_the_total_and_today)
{
    WidgetHabit pressed = habit(Kind::check, State::open, 0, 1);
    WidgetHabit other = habit(Kind::count, State::open, 2, 8);
    WidgetSnapshot before = snapshotWith({other, pressed}, 1, 4);

    WidgetSnapshot after = applyingPendingActions(before, std::vector{pressOn(pressed.id)});

    WidgetSnapshot expected = before;
    expected.habits[1].state = State::done;
    expected.habits[1].value = 1;
    expected.done = 2;
    expected.week[1].done = 2;
    EXPECT_EQ(after, expected);
}

TEST(ApplyingPendingActions, final_total_is_clamped_to_due_then_to_zero)
{
    struct Case {
        std::int64_t done;
        std::int64_t due;
        std::int64_t expected;
    };
    // The order of the two limits matters when due is negative: 2 of -3 is first limited to -3 and
    // then raised to 0. The other way round it would end at -3.
    for (const Case& c : {Case{3, 2, 2}, Case{-1, 4, 0}, Case{2, -3, 0}, Case{4, 4, 4},
                          Case{std::numeric_limits<std::int64_t>::min(), 5, 0}}) {
        WidgetSnapshot snapshot = snapshotWith({}, c.done, c.due);
        // A value that none of the cases expects shows that the column is overwritten even without
        // a press.
        snapshot.week[1].done = 99;
        WidgetSnapshot after = applyingPendingActions(snapshot, {});
        EXPECT_EQ(after.done, c.expected) << c.done << " of " << c.due;
        EXPECT_EQ(after.week[1].done, c.expected) << c.done << " of " << c.due;
        EXPECT_EQ(after.week[0], snapshot.week[0]);
        EXPECT_EQ(after.due, c.due);
    }
}

TEST(ApplyingPendingActions, running_total_is_not_clamped_until_the_end)
{
    // 4 of 4 done, a fifth habit completed and then two done habits undone:
    // clamped along the way it would end at 2, unclamped it ends at 3.
    WidgetHabit fifth = habit(Kind::check, State::open, 0, 1);
    WidgetHabit first = habit(Kind::check, State::done, 1, 1);
    WidgetHabit second = habit(Kind::check, State::done, 1, 1);
    WidgetSnapshot snapshot = snapshotWith({fifth, first, second}, 4, 4);

    EXPECT_EQ(applyingPendingActions(snapshot, std::vector{pressOn(fifth.id)}).done, 4);
    auto after = applyingPendingActions(
        snapshot, std::vector{pressOn(fifth.id), pressOn(first.id), pressOn(second.id)});
    EXPECT_EQ(after.done, 3);
}

TEST(ApplyingPendingActions, two_presses_on_a_toggle_cancel_and_a_count_keeps_counting)
{
    WidgetHabit check = habit(Kind::check, State::open, 0, 1);
    WidgetHabit duration = habit(Kind::duration, State::done, 20, 20);
    WidgetHabit count = habit(Kind::count, State::open, 7, 8);
    WidgetHabit skipped = habit(Kind::count, State::skipped, 3, 8);
    WidgetSnapshot snapshot = snapshotWith({check, duration, count, skipped}, 1, 4);

    std::vector<PendingWidgetAction> presses;
    for (const WidgetHabit& pressed : snapshot.habits) {
        presses.push_back(pressOn(pressed.id));
        presses.push_back(pressOn(pressed.id));
    }
    WidgetSnapshot after = applyingPendingActions(snapshot, presses);

    EXPECT_EQ(after.habits[0], check);
    // The duration goes 20, 0, 20. The second press fills it to its target, so it is restored
    // because it started there.
    EXPECT_EQ(after.habits[1], duration);
    EXPECT_EQ(after.habits[2].state, State::done);
    EXPECT_EQ(after.habits[2].value, 9);
    EXPECT_EQ(after.habits[3].state, State::open); // the first press only un-skips
    EXPECT_EQ(after.habits[3].value, 4);
    // Starts at 1. The check and the duration each cancel out, the count reaching 8 adds one, and
    // the un-skipped count at 4 of 8 adds nothing.
    EXPECT_EQ(after.done, 2);
}

TEST(ApplyingPendingActions, presses_of_another_day_or_an_unknown_habit_are_skipped)
{
    WidgetHabit check = habit(Kind::check, State::open, 0, 1);
    WidgetSnapshot snapshot = snapshotWith({check}, 0, 1);

    // The first two name a real habit and fail on the day alone; the third has the right day and
    // fails on the id alone.
    WidgetSnapshot after = applyingPendingActions(
        snapshot, std::vector{pressOn(check.id, today - 1), pressOn(check.id, today + 1),
                              pressOn(UUID::random())});

    EXPECT_EQ(after, snapshot);
}

TEST(ApplyingPendingActions, a_press_goes_to_the_first_habit_with_its_id)
{
    WidgetHabit first = habit(Kind::check, State::open, 0, 1);
    WidgetHabit twin = first;
    WidgetSnapshot snapshot = snapshotWith({first, twin}, 0, 2);

    WidgetSnapshot after = applyingPendingActions(snapshot, std::vector{pressOn(first.id)});

    EXPECT_EQ(after.habits[0].state, State::done);
    EXPECT_EQ(after.habits[1], twin);
}

TEST(ApplyingPendingActions, only_the_first_column_marked_today_takes_the_total)
{
    WidgetSnapshot twoToday = snapshotWith({}, 7, 9);
    // Two columns claim today. The first takes the total of 7, the second keeps its 2.
    twoToday.week = {{1, 0, 9, false}, {2, 1, 9, true}, {3, 2, 9, true}};
    WidgetSnapshot after = applyingPendingActions(twoToday, {});
    EXPECT_EQ(after.week[1].done, 7);
    EXPECT_EQ(after.week[2].done, 2);

    // Without a today column the total is still limited, from 7 to 3, but the week is left alone.
    WidgetSnapshot noToday = snapshotWith({}, 7, 3);
    noToday.week = {{1, 5, 9, false}};
    after = applyingPendingActions(noToday, {});
    EXPECT_EQ(after.done, 3);
    EXPECT_EQ(after.week, noToday.week);
}

TEST(ApplyingPendingActions, shuffled_presses_give_the_same_result)
{
    std::vector<WidgetHabit> habits = {
        habit(Kind::check, State::open, 0, 1),     habit(Kind::check, State::done, 1, 1),
        habit(Kind::count, State::skipped, 2, 5),  habit(Kind::count, State::slipped, 0, 3),
        habit(Kind::duration, State::open, 0, 20), habit(Kind::duration, State::done, 9, 9, true),
        habit(Kind::avoid, State::skipped, 0, 1),  habit(Kind::avoid, State::slipped, 1, 1),
    };
    WidgetSnapshot snapshot = snapshotWith(habits, 2, 6);
    // Habits get one to four presses by position, 20 in all, plus one for the day before that must
    // be skipped wherever it lands.
    std::vector<PendingWidgetAction> presses;
    for (std::size_t index = 0; index < habits.size(); ++index)
        for (std::size_t times = 0; times <= index % 4; ++times)
            presses.push_back(pressOn(habits[index].id));
    presses.push_back(pressOn(habits[0].id, today - 1));

    // Order cannot matter as long as a habit's result depends only on how many presses it gets and
    // the total is limited once, after them.
    WidgetSnapshot expected = applyingPendingActions(snapshot, presses);
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(presses.begin(), presses.end(), random);
        EXPECT_EQ(applyingPendingActions(snapshot, presses), expected) << "round " << round;
    }
}

TEST(ApplyingPendingActions, counts_at_the_top_of_the_range_saturate)
{
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    WidgetHabit count = habit(Kind::count, State::done, largest, 8);
    WidgetHabit check = habit(Kind::check, State::open, 0, 1);
    // Adding one to the count's value or to the total would overflow, which is undefined for
    // signed integers. With due at the largest value as well, the final limit does not lower the
    // total, so both must stay at the top.
    WidgetSnapshot snapshot = snapshotWith({count, check}, largest, largest);

    WidgetSnapshot after =
        applyingPendingActions(snapshot, std::vector{pressOn(count.id), pressOn(check.id)});

    EXPECT_EQ(after.habits[0].value, largest);
    EXPECT_EQ(after.habits[0].state, State::done);
    EXPECT_EQ(after.done, largest);
}
