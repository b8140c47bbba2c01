/*
 * Checks the large widget by laying it out and reading the resulting JSON tree. Helpers walk from
 * the root padding to its one stack, whose children are the header, the week strip, the divider,
 * the habit rows, an optional count text and a closing spacer. The tests go through these helpers
 * by child index, so a change in the order of the stack's children has to be followed there. They
 * cover row limits and order, the week strip, the history dots and the exact geometry.
 */
#include "face/layouts/large_widget_view.hpp"

#include "core/strings/widget_strings.hpp"
#include "face/layouts/day_summary.hpp"
#include "face/visuals/inspected_view.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;
using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

namespace {

json largeOf(const WidgetSnapshot& snapshot, Appearance appearance = Appearance::light)
{
    return inspected(LargeWidgetView{snapshot}, WidgetFamily::systemLarge, appearance)["root"];
}

json largeStackOf(const json& root)
{
    return childAt(root, {0});
}
json headerOf(const json& root)
{
    return childAt(largeStackOf(root), {0});
}
json stripOf(const json& root)
{
    return childAt(largeStackOf(root), {1});
}

// Habit rows: the stack's children after the divider that hold a habit line.
std::vector<json> largeRowsOf(const json& root)
{
    std::vector<json> rows;
    const json children = largeStackOf(root)["children"];
    // Indexes 0 to 2 hold the header, strip and divider, so rows can start at 3. The type check
    // then leaves out the count text and the spacer.
    for (std::size_t index = 3; index < children.size(); ++index)
        if (children[index]["type"] == "hstack")
            rows.push_back(children[index]);
    return rows;
}

std::vector<std::string> largeRowNames(const json& root)
{
    std::vector<std::string> names;
    for (const auto& row : largeRowsOf(root))
        names.push_back(childAt(row, {0, 1})["text"]);
    return names;
}

std::vector<std::string> countLines(const json& root)
{
    std::vector<std::string> texts;
    // The copy keeps the children alive after the temporary stack is gone. Habit names are nested
    // inside rows, so a text found directly here is the count line.
    const json children = largeStackOf(root)["children"];
    for (const auto& child : children)
        if (child["type"] == "text")
            texts.push_back(child["text"]);
    return texts;
}

std::vector<WidgetDay>
weekOf(std::initializer_list<std::pair<std::int64_t, std::int64_t>> doneAndDue)
{
    std::vector<WidgetDay> week;
    // Days are numbered upwards from 100 and none is marked as today; a test that needs today sets
    // it afterwards.
    std::int64_t day = 100;
    for (auto [done, due] : doneAndDue)
        week.push_back({day++, done, due, false});
    return week;
}

} // namespace

TEST(LargeWidgetView, shows_at_most_six_rows_and_counts_the_rest)
{
    struct Case {
        std::size_t habits;
        std::size_t rows;
        // An empty value means that no count text is present, rather than a text that says zero.
        std::optional<std::int64_t> more;
    };
    // The count is what remains after six rows: 7 habits leave 1 and 12 leave 6. Exactly six leave
    // nothing to count.
    const Case cases[] = {{0, 0, {}}, {2, 2, {}}, {6, 6, {}}, {7, 6, 1}, {8, 6, 2}, {12, 6, 6}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.habits);
        const json root = largeOf(snapshotOfCount(item.habits));
        EXPECT_EQ(largeRowsOf(root).size(), item.rows);
        if (item.more)
            EXPECT_EQ(countLines(root), std::vector<std::string>{WidgetStrings::more(*item.more)});
        else
            EXPECT_TRUE(countLines(root).empty());
        const json children = largeStackOf(root)["children"];
        EXPECT_EQ(children[2]["type"], "divider")
            << "header, strip and divider come whatever the habits";
        EXPECT_EQ(children[children.size() - 1]["type"], "spacer");
    }
}

TEST(LargeWidgetView, the_only_open_habits_come_first)
{
    WidgetSnapshot snapshot = snapshotOfCount(8);
    // Habits 1 to 6 are done and 7 and 8 stay open. The open ones must move up before the cut to
    // six rows, or they would lose space to finished ones; habits 5 and 6 are then the two
    // counted.
    for (std::size_t index = 0; index < 6; ++index)
        snapshot.habits[index].state = State::done;
    const json root = largeOf(snapshot);
    EXPECT_EQ(largeRowNames(root), (std::vector<std::string>{"habit 7", "habit 8", "habit 1",
                                                             "habit 2", "habit 3", "habit 4"}));
    EXPECT_EQ(countLines(root), std::vector<std::string>{WidgetStrings::more(2)});
}

TEST(LargeWidgetView, week_rings_show_done_over_due_capped_at_full)
{
    struct Case {
        std::int64_t done;
        std::int64_t due;
        double fraction;
    };
    // Nothing due gives 0 instead of a division by zero, and 5 of 4 is cut from 1.25 to 1. There
    // is no lower limit: -1 of 4 stays -0.25.
    const Case cases[] = {{2, 0, 0}, {0, 4, 0},      {3, 4, 0.75},  {4, 4, 1},
                          {5, 4, 1}, {-1, 4, -0.25}, {3, -4, -0.75}};
    for (const auto& item : cases) {
        const WidgetDay day{1, item.done, item.due, false};
        EXPECT_DOUBLE_EQ(weekColumnFraction(day), item.fraction) << item.done << " of " << item.due;
    }

    WidgetSnapshot snapshot = snapshotOfCount(1);
    snapshot.week = weekOf({{2, 0}, {3, 4}, {5, 4}});
    const json strip = stripOf(largeOf(snapshot));
    ASSERT_EQ(strip["children"].size(), 3u);
    const double expected[] = {0, 0.75, 1};
    for (std::size_t index = 0; index < 3; ++index) {
        const auto circles = nodesOfType(childAt(strip, {index}), "circle");
        ASSERT_EQ(circles.size(), 2u);
        // The second circle of a column carries the progress, as a trim from 0 to the fraction, so
        // the order of the two circles matters here.
        EXPECT_EQ(circles[1]["trim"], json({0, expected[index]}));
        EXPECT_EQ(circles[1]["stroke"]["width"], 2.5);
    }
}

TEST(LargeWidgetView, week_labels_are_matched_by_position_and_today_is_accented)
{
    WidgetSnapshot snapshot = snapshotOfCount(1);
    snapshot.week = weekOf({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 1}});
    // Today is set in the middle of the week, so an accent that simply went to the last column
    // would fail.
    snapshot.week[4].isToday = true;
    // Five initials for seven days: the last two columns get an empty label but still exist.
    snapshot.weekdayInitials = {"M", "T", "W", "T", "F"};
    const json strip = stripOf(largeOf(snapshot));
    ASSERT_EQ(strip["children"].size(), 7u);
    const std::string labels[] = {"M", "T", "W", "T", "F", "", ""};
    for (std::size_t index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        const json column = childAt(strip, {index});
        EXPECT_EQ(column["key"], index);
        const json label = nodesOfType(column, "text").at(0);
        EXPECT_EQ(label["text"], labels[index]);
        EXPECT_EQ(label["font"]["size"], 8);
        EXPECT_EQ(label["font"]["weight"], "semibold");
        EXPECT_EQ(label["color"], index == 4 ? "#65A30D" : "#52525B");
        EXPECT_EQ(nodesOfType(column, "circle").size(), 2u) << "the ring stays without a label";
    }

    snapshot.weekdayInitials = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    EXPECT_EQ(stripOf(largeOf(snapshot))["children"].size(), 7u)
        << "one column per day, not per initial";
}

TEST(LargeWidgetView, empty_week_leaves_the_strip_empty_and_the_rest_follows)
{
    WidgetSnapshot snapshot = snapshotOfCount(2);
    // Initials are given although the week has no days, to show that labels alone create no
    // columns.
    snapshot.weekdayInitials = {"M", "T"};
    const json root = largeOf(snapshot);
    // A stack without children has no such key in the JSON. The strip itself stays in the tree,
    // which keeps the divider at index 2.
    EXPECT_FALSE(stripOf(root).contains("children"));
    EXPECT_EQ(childAt(largeStackOf(root), {2})["type"], "divider");
    EXPECT_EQ(largeRowsOf(root).size(), 2u);
}

TEST(LargeWidgetView, history_dots_take_their_colour_from_the_word)
{
    WidgetHabit shown = habit("Drink water");
    shown.colorIndex = 4;
    // Four known words come first, then three that fall back to the neutral colour: "open", "Done"
    // with a capital, and the empty word. Matching is thus case sensitive.
    shown.lastSeven = {"done", "missed", "slipped", "none", "open", "Done", ""};
    const WidgetSnapshot snapshot = snapshotWith({shown}, 0, 1);

    struct Expected {
        std::string light;
        std::string dark;
        double opacity;
    };
    // One entry per word above, in the same order. "missed" uses the habit's own colour at 0.18
    // opacity, "slipped" has a colour of its own, and "none" is fully transparent.
    const Expected expected[] = {
        {"#B72F72", "#F38CBF", 1}, {"#B72F72", "#F38CBF", 0.18}, {"#C42B1C", "#F87171", 1},
        {"#000000", "#000000", 0}, {"#E4E4E7", "#2A2A2F", 1},    {"#E4E4E7", "#2A2A2F", 1},
        {"#E4E4E7", "#2A2A2F", 1},
    };
    for (auto appearance : {Appearance::light, Appearance::dark}) {
        const json dots = childAt(largeRowsOf(largeOf(snapshot, appearance)).at(0), {1});
        EXPECT_EQ(dots["type"], "hstack");
        EXPECT_EQ(dots["spacing"], 3);
        ASSERT_EQ(dots["children"].size(), 7u);
        for (std::size_t index = 0; index < 7; ++index) {
            SCOPED_TRACE(shown.lastSeven[index]);
            const json dot = childAt(dots, {index});
            EXPECT_EQ(dot["key"], index);
            EXPECT_EQ(dot["type"], "frame");
            EXPECT_EQ(dot["frame"][2], 7);
            EXPECT_EQ(dot["frame"][3], 7);
            // A dot is 7 wide and the gap is 3, so each starts 10 after the one before; the last
            // of seven starts 60 after the first.
            EXPECT_DOUBLE_EQ(dot["frame"][0].get<double>(),
                             dots["frame"][0].get<double>() + 10.0 * double(index))
                << "every dot keeps its place, the invisible one too";
            const json circle = childAt(dot, {0});
            EXPECT_EQ(circle["type"], "circle");
            const auto& item = expected[index];
            EXPECT_EQ(
                circle["fill"],
                colorOf(appearance == Appearance::light ? item.light : item.dark, item.opacity));
        }
    }
    // "none" ignores the colour index, here the same 4 as the habit above.
    EXPECT_EQ(historyDotColor("none", 4), Color::clear());
}

TEST(LargeWidgetView, as_many_dots_as_history_words)
{
    // The list is neither padded nor cut to a week: three words give three dots and nine give
    // nine.
    for (std::size_t words : {0u, 3u, 7u, 9u}) {
        WidgetHabit shown = habit("Walk");
        shown.lastSeven.assign(words, "done");
        const json dots = childAt(largeRowsOf(largeOf(snapshotWith({shown}, 0, 1))).at(0), {1});
        // The default array covers the case of no words, where the key is absent.
        EXPECT_EQ(dots.value("children", json::array()).size(), words);
    }
}

TEST(LargeWidgetView, geometry_of_header_strip_divider_and_rows)
{
    WidgetSnapshot snapshot = snapshotOfCount(6);
    // The helper numbers the week from 100 to 106, so a button that carries 77 must have taken it
    // from the snapshot's own day.
    snapshot.day = 77;
    for (auto& shown : snapshot.habits)
        shown.lastSeven.assign(7, "done");
    snapshot.week = weekOf({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 1}});
    snapshot.weekdayInitials = {"M", "T", "W", "T", "F", "S", "S"};
    const json root = largeOf(snapshot);
    EXPECT_EQ(root["type"], "padding");
    EXPECT_EQ(root["insets"],
              json({{"top", 16}, {"leading", 16}, {"bottom", 16}, {"trailing", 16}}));
    const json stack = largeStackOf(root);
    EXPECT_EQ(stack["alignment"], "leading");
    EXPECT_EQ(stack["spacing"], 10);
    // With 16 of padding on each side, this content area belongs to a widget of 364 by 382.
    EXPECT_EQ(stack["frame"], frameOf(16, 16, 332, 350));

    const json header = headerOf(root);
    EXPECT_EQ(header["spacing"], 12);
    EXPECT_EQ(header["alignment"], "center");
    EXPECT_EQ(header["frame"], frameOf(16, 16, 332, 48));
    EXPECT_EQ(childAt(header, {0})["frame"], frameOf(16, 16, 48, 48)) << "the day ring, side 48";
    const json titles = childAt(header, {1});
    EXPECT_EQ(titles["spacing"], 2);
    const json today = childAt(titles, {0});
    EXPECT_EQ(today["text"], WidgetStrings::localized("widget.today"));
    EXPECT_EQ(today["font"]["size"], 15);
    EXPECT_EQ(today["font"]["weight"], "semibold");
    EXPECT_EQ(today["color"], "#18181B");
    const json summary = childAt(titles, {1});
    EXPECT_EQ(summary["text"], summaryText(snapshot));
    EXPECT_EQ(summary["font"]["size"], 11);
    EXPECT_EQ(summary["font"]["weight"], "regular");
    EXPECT_EQ(summary["color"], "#52525B");
    EXPECT_EQ(childAt(header, {2})["type"], "spacer");

    const json strip = stripOf(root);
    EXPECT_EQ(strip["spacing"], 0);
    EXPECT_EQ(strip["frame"][2], 332);
    for (std::size_t index = 0; index < 7; ++index) {
        const json column = childAt(strip, {index});
        EXPECT_EQ(column["type"], "flexibleFrame");
        // The strip has no spacing, so seven columns split 332 into about 47.43 each; the
        // tolerance allows for rounding.
        EXPECT_NEAR(column["frame"][2].get<double>(), 332.0 / 7, 1e-3) << "columns share the width";
        // The column itself is a flexibleFrame and does not match, so the first plain frame found
        // inside it is the one around the ring.
        const json ringFrame =
            nodesWhere(column, [](const json& node) { return node["type"] == "frame"; }).at(0);
        EXPECT_EQ(ringFrame["width"], 16);
        EXPECT_EQ(ringFrame["height"], 16);
        EXPECT_EQ(childAt(column, {0})["spacing"], 2);
    }
    const json divider = childAt(stack, {2});
    // The strip's height depends on its label text, so the divider is placed relative to the
    // strip's bottom instead of at a fixed number.
    EXPECT_DOUBLE_EQ(divider["frame"][1].get<double>(), bottom(strip) + 10);
    EXPECT_EQ(divider["frame"][3], 1);

    const auto rows = largeRowsOf(root);
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(rows[index]["spacing"], 10);
        EXPECT_EQ(rows[index]["frame"][3], 22);
        EXPECT_EQ(rows[index]["key"], snapshot.habits[index].id.uuidString());
        // A row is 22 high with a gap of 10, hence steps of 32; the sixth row starts 160 below the
        // first.
        const double expectedTop = bottom(divider) + 10 + 32.0 * double(index);
        EXPECT_DOUBLE_EQ(rows[index]["frame"][1].get<double>(), expectedTop) << "rows 10 apart";
        // The content starts at 16 and is 332 wide, so its right edge is 348.
        EXPECT_DOUBLE_EQ(right(childAt(rows[index], {1})), 348) << "the dots end at the padding";
        // The habit line takes the width the dots leave and ends one row spacing, 10, before them.
        EXPECT_DOUBLE_EQ(right(childAt(rows[index], {0})) + 10,
                         childAt(rows[index], {1})["frame"][0].get<double>());
        EXPECT_EQ(nodesOfType(rows[index], "button").at(0)["action"]["day"], 77);
    }
}
