/*
 * Builds the sample from a constant table: sampleSnapshot sets the day's totals and week strip,
 * then habitFor turns each row into a habit, deriving its kind and state from the row's numbers.
 * The totals are literals rather than sums over the table, so the two have to be changed together.
 */
#include "core/timeline/sample_snapshot.hpp"

#include <cstdint>
#include <string_view>

namespace tavrin {

namespace {

struct SampleRow {
    std::string_view nameKey;
    std::string_view icon;
    std::int64_t colorIndex;
    std::int64_t value;
    std::int64_t target;
};

constexpr SampleRow sampleRows[] = {
    {"widget.placeholder.water", "sf:drop.fill", 1, 5, 8},
    {"widget.placeholder.meditate", "sf:brain.head.profile", 3, 1, 1},
    {"widget.placeholder.read", "sf:book.fill", 6, 0, 20},
    {"widget.placeholder.stretch", "sf:figure.flexibility", 0, 1, 1},
};

// The kind follows from the target alone: 1 gives a check, 20 a duration, and another number, such
// as the 8 for water, a count. A new row with target 1 or 20 takes that kind too.
WidgetHabit::Kind kindFor(std::int64_t target)
{
    if (target == 1)
        return WidgetHabit::Kind::check;
    return target == 20 ? WidgetHabit::Kind::duration : WidgetHabit::Kind::count;
}

WidgetHabit habitFor(const SampleRow& row, const WidgetStrings::Localization& localization)
{
    return WidgetHabit{
        .id = UUID::random(),
        .name = WidgetStrings::localized(row.nameKey, localization),
        .icon = std::string(row.icon),
        .colorIndex = row.colorIndex,
        .kind = kindFor(row.target),
        .target = row.target,
        .value = row.value,
        .unit = "",
        .state = row.value < row.target ? WidgetHabit::State::open : WidgetHabit::State::done,
        .streak = 6,
        .usesTimer = false,
        .lastSeven = {"done", "done", "missed", "done", "done", "done", "open"},
    };
}

} // namespace

WidgetSnapshot sampleSnapshot(const WidgetStrings::Localization& localization)
{
    // Done 2 of 4 matches the rows: two stand at 1 of 1 and are done, while 5 of 8 and 0 of 20
    // stay open. The column marked today repeats the same 2 and 4.
    WidgetSnapshot snapshot{
        .day = 0,
        .validUntil = distantFuture(),
        .done = 2,
        .due = 4,
        .habits = {},
        .week = {{0, 4, 4, false},
                 {1, 4, 4, false},
                 {2, 4, 4, false},
                 {3, 4, 4, false},
                 {4, 4, 4, false},
                 {5, 2, 4, true},
                 {6, 2, 4, false}},
        .weekdayInitials = {"M", "T", "W", "T", "F", "S", "S"},
    };
    for (const SampleRow& row : sampleRows)
        snapshot.habits.push_back(habitFor(row, localization));
    return snapshot;
}

} // namespace tavrin
