/*
 * Checks the sample snapshot in three respects: its whole content against a literal, its habit
 * ids, which are new on each call, and its names, which come from the localization passed in and
 * fall back to their keys.
 */
#include "core/timeline/sample_snapshot.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrin;

namespace {

using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

// An empty environment resolves to English, whatever the locale of the machine running the test.
WidgetStrings::Localization english()
{
    return WidgetStrings::Localization::resolve(Bundle{TAVRIN_BUNDLE_DIR}, LocaleEnvironment{});
}

} // namespace

TEST(SampleSnapshot, holds_the_fixed_day_with_four_habits)
{
    WidgetSnapshot sample = sampleSnapshot(english());

    const std::vector<std::string> lastSeven = {"done", "done", "missed", "done",
                                                "done", "done", "open"};
    // The id is copied from the sample because it differs on each call; the other fields are
    // spelled out.
    auto expectedHabit = [&](std::size_t index, std::string name, std::string icon,
                             std::int64_t colorIndex, Kind kind, std::int64_t target,
                             std::int64_t value, State state) {
        return WidgetHabit{sample.habits.at(index).id,
                           name,
                           icon,
                           colorIndex,
                           kind,
                           target,
                           value,
                           "",
                           state,
                           6,
                           false,
                           lastSeven};
    };
    // Today is the sixth column, and its 2 of 4 matches the habits: Meditate and Stretch are done,
    // while Drink water stands at 5 of 8 and Read at 0 of 20.
    WidgetSnapshot expected{
        0,
        distantFuture(),
        2,
        4,
        {expectedHabit(0, "Drink water", "sf:drop.fill", 1, Kind::count, 8, 5, State::open),
         expectedHabit(1, "Meditate", "sf:brain.head.profile", 3, Kind::check, 1, 1, State::done),
         expectedHabit(2, "Read", "sf:book.fill", 6, Kind::duration, 20, 0, State::open),
         expectedHabit(3, "Stretch", "sf:figure.flexibility", 0, Kind::check, 1, 1, State::done)},
        {{0, 4, 4, false},
         {1, 4, 4, false},
         {2, 4, 4, false},
         {3, 4, 4, false},
         {4, 4, 4, false},
         {5, 2, 4, true},
         {6, 2, 4, false}},
        {"M", "T", "W", "T", "F", "S", "S"},
    };
    EXPECT_EQ(sample, expected);
    // Ties the total to the habits, so changing the state of a sample habit can mean changing done
    // as well.
    EXPECT_EQ(std::ranges::count(sample.habits, State::done, &WidgetHabit::state), sample.done);
}

TEST(SampleSnapshot, two_calls_differ_only_in_their_habit_ids)
{
    WidgetSnapshot first = sampleSnapshot(english());
    WidgetSnapshot second = sampleSnapshot(english());
    for (std::size_t index = 0; index < first.habits.size(); ++index) {
        // Compares every pair, not just equal positions, so a reused id is found wherever it turns
        // up.
        for (const WidgetHabit& other : second.habits)
            EXPECT_NE(first.habits[index].id, other.id);
        // With the ids made equal, the final comparison covers the remaining fields.
        second.habits[index].id = first.habits[index].id;
    }
    EXPECT_EQ(first, second);
}

TEST(SampleSnapshot, names_are_localised_and_an_untranslated_name_is_its_key)
{
    auto german = WidgetStrings::Localization::resolve(Bundle{TAVRIN_BUNDLE_DIR},
                                                       LocaleEnvironment{"de", "", "", ""});
    EXPECT_EQ(sampleSnapshot(german).habits[0].name, "Wasser trinken");

    WidgetStrings::Localization withoutCatalogue{"en", std::nullopt};
    WidgetSnapshot sample = sampleSnapshot(withoutCatalogue);
    EXPECT_EQ(sample.habits[0].name, "widget.placeholder.water");
    EXPECT_EQ(sample.habits[3].name, "widget.placeholder.stretch");
}
