/*
 * Checks the two helpers that the widget layouts share for a day: the summary sentence and the
 * display order of habits. The sentence depends on the done and due counts, the order on each
 * habit's state.
 */
#include "face/layouts/day_summary.hpp"

#include "core/strings/widget_strings.hpp"
#include "face/visuals/inspected_view.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;
using State = WidgetHabit::State;

TEST(DaySummary, summary_says_nothing_due_progress_or_all_done)
{
    struct Case {
        std::int64_t done;
        std::int64_t due;
        std::string expected;
    };
    // Zero due is tested first, so 3 of 0 is still nothing due. After that done >= due means all
    // done, which makes 6 of 5 and 0 of -1 complete, while -2 of 5 is shown as progress without
    // clamping.
    const Case cases[] = {
        {0, 0, WidgetStrings::localized("widget.nothing_due")},
        {3, 0, WidgetStrings::localized("widget.nothing_due")},
        {3, 5, WidgetStrings::progress(3, 5)},
        {0, 5, WidgetStrings::progress(0, 5)},
        {-2, 5, WidgetStrings::progress(-2, 5)},
        {5, 5, WidgetStrings::localized("widget.all_done")},
        {6, 5, WidgetStrings::localized("widget.all_done")},
        {0, -1,
         WidgetStrings::localized("widget.all_done")}, // signed: only 0 counts as nothing due
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(::testing::Message() << item.done << " of " << item.due);
        EXPECT_EQ(summaryText(snapshotWith({}, item.done, item.due)), item.expected);
    }
    // If both orders gave the same text, swapped arguments would pass unnoticed.
    EXPECT_NE(WidgetStrings::progress(3, 5), WidgetStrings::progress(5, 3))
        << "the cases above tell the order apart";
}

TEST(DaySummary, open_habits_come_first_each_group_keeping_snapshot_order)
{
    const WidgetSnapshot snapshot = snapshotWith({
        habit("done", WidgetHabit::Kind::check, State::done),
        habit("open 1", WidgetHabit::Kind::count, State::open),
        habit("skipped", WidgetHabit::Kind::check, State::skipped),
        habit("open 2", WidgetHabit::Kind::avoid, State::open),
        habit("slipped", WidgetHabit::Kind::avoid, State::slipped),
    });
    std::vector<std::string> names;
    // Ordering is a stable split into open and not open: done, skipped and slipped habits share
    // the second group and are not sorted among themselves.
    for (const auto& ordered : orderedHabits(snapshot))
        names.push_back(ordered.name);
    EXPECT_EQ(names, (std::vector<std::string>{"open 1", "open 2", "done", "skipped", "slipped"}));
    EXPECT_EQ(orderedHabits(snapshot).size(), snapshot.habits.size());
    EXPECT_TRUE(orderedHabits(snapshotWith({})).empty());
}
