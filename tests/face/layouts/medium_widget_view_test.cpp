/*
 * Checks the medium widget by laying it out and reading the resulting JSON tree. The root padding
 * holds one horizontal stack with two columns: the day ring and summary on the left, the habit
 * rows on the right. Helpers reach the columns by child index and sort the right column's children
 * into rows and loose texts. The tests cover the limit of four rows, their order, the day sent by
 * the buttons, the empty list and the exact geometry.
 */
#include "face/layouts/medium_widget_view.hpp"

#include "core/strings/widget_strings.hpp"
#include "face/layouts/day_summary.hpp"
#include "face/visuals/inspected_view.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;
using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

namespace {

json mediumOf(const WidgetSnapshot& snapshot)
{
    return inspected(MediumWidgetView{snapshot}, WidgetFamily::systemMedium)["root"];
}

json leftColumn(const json& root)
{
    // The first index steps from the padding to the column stack, the second picks the column.
    return childAt(root, {0, 0});
}
json rightColumn(const json& root)
{
    return childAt(root, {0, 1});
}

std::vector<json> mediumRowsOf(const json& root)
{
    std::vector<json> rows;
    // A copy, because the column returned by the helper is a temporary that ends with this
    // statement.
    const json children = rightColumn(root)["children"];
    for (const auto& child : children)
        if (child["type"] == "hstack")
            rows.push_back(child);
    return rows;
}

std::vector<std::string> mediumRowNames(const json& root)
{
    std::vector<std::string> names;
    for (const auto& row : mediumRowsOf(root))
        names.push_back(childAt(row, {1})["text"]);
    return names;
}

// The right column's texts that are not in a row.
std::vector<std::string> looseTexts(const json& root)
{
    std::vector<std::string> texts;
    const json children = rightColumn(root)["children"];
    for (const auto& child : children)
        if (child["type"] == "text")
            texts.push_back(child["text"]);
    return texts;
}

} // namespace

TEST(MediumWidgetView, shows_at_most_four_rows_and_counts_the_rest)
{
    struct Case {
        std::size_t habits;
        std::size_t rows;
        std::optional<std::int64_t> more;
    };
    // Four habits still fit without a count; with five, four rows stay and the count says 1, and
    // with nine it says 5.
    const Case cases[] = {{1, 1, {}}, {3, 3, {}}, {4, 4, {}}, {5, 4, 1}, {9, 4, 5}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.habits);
        const json root = mediumOf(snapshotOfCount(item.habits));
        EXPECT_EQ(mediumRowsOf(root).size(), item.rows);
        if (item.more)
            EXPECT_EQ(looseTexts(root), std::vector<std::string>{WidgetStrings::more(*item.more)});
        else
            EXPECT_TRUE(looseTexts(root).empty());
        const json last = childAt(rightColumn(root), {rightColumn(root)["children"].size() - 1});
        EXPECT_EQ(last["type"], "spacer") << "the spacer comes last and pushes the rows up";
    }
    const json more = textNode(mediumOf(snapshotOfCount(5)), WidgetStrings::more(1));
    EXPECT_EQ(more["font"]["size"], 10);
    EXPECT_EQ(more["font"]["weight"], "regular");
    EXPECT_EQ(more["color"], "#52525B");
}

TEST(MediumWidgetView, open_habits_come_first_and_the_count_follows_the_snapshot)
{
    const WidgetSnapshot snapshot = snapshotWith(
        {
            habit("done 1", Kind::check, State::done),
            habit("open 1"),
            habit("open 2", Kind::count),
            habit("done 2", Kind::check, State::done),
            habit("open 3", Kind::avoid),
        },
        2, 5);
    // Three open habits and "done 1" fill the four rows, which leaves "done 2" as the one counted.
    const json root = mediumOf(snapshot);
    EXPECT_EQ(mediumRowNames(root),
              (std::vector<std::string>{"open 1", "open 2", "open 3", "done 1"}));
    // The count comes from the habit list, 5 less 4 rows. The snapshot's 2 of 5 would leave 3 and
    // plays no part here.
    EXPECT_EQ(looseTexts(root), std::vector<std::string>{WidgetStrings::more(1)});

    const auto rows = mediumRowsOf(root);
    for (std::size_t index = 0; index < rows.size(); ++index)
        EXPECT_EQ(rows[index]["key"], orderedHabits(snapshot)[index].id.uuidString())
            << "rows keyed by id";
}

TEST(MediumWidgetView, every_row_presses_for_the_snapshot_day)
{
    WidgetSnapshot snapshot = snapshotOfCount(4);
    snapshot.day = -42;
    // The week marks day 8 as today while the snapshot says -42. The buttons must carry the
    // snapshot's day, and a negative one has to survive unchanged.
    snapshot.week = {{7, 0, 1, false}, {8, 0, 1, true}};
    const auto buttons = nodesOfType(mediumOf(snapshot), "button");
    ASSERT_EQ(buttons.size(), 4u);
    for (const auto& button : buttons)
        EXPECT_EQ(button["action"]["day"], -42);
}

TEST(MediumWidgetView, empty_list_says_nothing_due_at_the_top_of_the_right_column)
{
    // The list is empty but the counts say 1 of 3, so the two columns disagree on purpose: the
    // right one looks at the list, the left one at the counts.
    const WidgetSnapshot snapshot = snapshotWith({}, 1, 3);
    const json root = mediumOf(snapshot);
    EXPECT_TRUE(mediumRowsOf(root).empty());
    const json first = childAt(rightColumn(root), {0});
    EXPECT_EQ(first["text"], WidgetStrings::localized("widget.nothing_due"));
    // 14 is the top padding, so the text starts at the very top of the column.
    EXPECT_EQ(first["frame"][1], 14);
    EXPECT_EQ(first["font"]["size"], 12);
    EXPECT_EQ(first["color"], "#52525B");
    EXPECT_EQ(rightColumn(root)["children"].size(), 2u) << "the text and the spacer, no count";
    EXPECT_EQ(textNode(leftColumn(root), summaryText(snapshot))["type"], "text")
        << "the summary keeps its own rule";
}

TEST(MediumWidgetView, geometry_of_columns_ring_and_rows)
{
    const WidgetSnapshot snapshot = snapshotOfCount(4);
    const json root = mediumOf(snapshot);
    EXPECT_EQ(root["type"], "padding");
    EXPECT_EQ(root["insets"],
              json({{"top", 14}, {"leading", 14}, {"bottom", 14}, {"trailing", 14}}));
    const json columns = childAt(root, {0});
    EXPECT_EQ(columns["type"], "hstack");
    EXPECT_EQ(columns["alignment"], "top");
    EXPECT_EQ(columns["spacing"], 14);
    // A widget of 364 by 170 less 14 on each side leaves 336 by 142.
    EXPECT_EQ(columns["frame"], frameOf(14, 14, 336, 142));

    const json left = leftColumn(root);
    EXPECT_EQ(left["type"], "frame");
    EXPECT_EQ(left["width"], 76);
    // No height is requested for the column, yet its frame below fills the full 142.
    EXPECT_TRUE(left["height"].is_null());
    EXPECT_EQ(left["alignment"]["horizontal"], "leading");
    EXPECT_EQ(left["frame"], frameOf(14, 14, 76, 142));
    const json leftStack = childAt(left, {0});
    EXPECT_EQ(leftStack["spacing"], 6);
    EXPECT_EQ(childAt(leftStack, {0})["frame"], frameOf(14, 14, 60, 60)) << "the day ring, side 60";
    const json summary = childAt(leftStack, {2});
    EXPECT_EQ(summary["text"], summaryText(snapshot));
    EXPECT_EQ(summary["font"]["size"], 11);
    EXPECT_EQ(summary["font"]["weight"], "semibold");
    EXPECT_EQ(summary["color"], "#52525B");
    // The summary rests on the bottom of the content area, 14 + 142 = 156.
    EXPECT_DOUBLE_EQ(bottom(summary), 156);

    const json right = rightColumn(root);
    EXPECT_EQ(right["spacing"], 7);
    EXPECT_EQ(right["alignment"], "leading");
    // The column starts after the padding, the left column and the gap, 14 + 76 + 14 = 104, and
    // takes the remaining 246 up to 350.
    EXPECT_EQ(right["frame"], frameOf(104, 14, 246, 142));
    const auto rows = mediumRowsOf(root);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // A row of 22 and a gap of 7 make steps of 29, so the fourth row starts at 101.
        EXPECT_EQ(rows[index]["frame"], frameOf(104, 14 + 29.0 * double(index), 246, 22)) << index;
        // Child 3 is the 22 by 22 square at the row's trailing end: 328 + 22 = 350, the column's
        // right edge.
        EXPECT_EQ(childAt(rows[index], {3})["frame"],
                  frameOf(328, 14 + 29.0 * double(index), 22, 22));
    }
}
