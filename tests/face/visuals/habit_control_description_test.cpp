/*
 * Checks the sentence that describes a habit's control in words: its state, followed by the
 * progress for counts and durations. Most tests pass an explicit localization, either a shipped
 * language or a small catalogue made to fail, so the result doesn't depend on the machine's
 * language. The last test renders the control and makes sure that this sentence does not appear
 * anywhere in its tree.
 */
#include "face/visuals/habit_control_description.hpp"

#include "core/foundation/message_catalog_fixture.hpp"
#include "face/visuals/habit_control.hpp"
#include "inspected_view.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;
using tavrin::testing::compiledCatalog;
using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;
using WidgetStrings::Localization;

namespace {

// Resolves the language against the real bundle, whose path comes from the build through
// TAVRIN_BUNDLE_DIR, so these tests cover the shipped translations as well as the code.
Localization shipped(std::string language)
{
    return Localization::resolve(Bundle{TAVRIN_BUNDLE_DIR},
                                 LocaleEnvironment{std::move(language), "", "", ""});
}

// Sets the numbers as given, without checking them against the state, so a case can pair values
// that would not normally occur, such as -2 of 0.
WidgetHabit measuredHabit(Kind kind, State state, std::int64_t value, std::int64_t target,
                          bool usesTimer = false)
{
    WidgetHabit shown = habit("Drink water", kind, state);
    shown.value = value;
    shown.target = target;
    shown.usesTimer = usesTimer;
    return shown;
}

// Takes its habit by value and returns the changed copy, so it can wrap measuredHabit inside the
// table.
WidgetHabit withUnit(WidgetHabit shown, std::string unit)
{
    shown.unit = std::move(unit);
    return shown;
}

} // namespace

TEST(HabitControlDescription, says_the_state_and_how_far_a_count_or_duration_is)
{
    struct Case {
        WidgetHabit habit;
        const char* english;
        const char* german;
    };
    // Check and avoid habits give the state alone, whatever their value. Counts add value and
    // target without capping, so 10 of 8 stays as it is. The unit is the habit's own text and is
    // not translated, hence "glasses" in the German sentence. Durations say minutes with or
    // without a timer.
    const Case cases[] = {
        {measuredHabit(Kind::check, State::done, 1, 1), "Done", "Erledigt"},
        {measuredHabit(Kind::check, State::open, 0, 1), "Not done", "Nicht erledigt"},
        {measuredHabit(Kind::check, State::skipped, 0, 1), "Skipped", "Übersprungen"},
        {measuredHabit(Kind::avoid, State::slipped, 1, 1), "Slipped", "Rückfall"},
        {measuredHabit(Kind::avoid, State::open, 0, 1), "Not slipped", "Kein Rückfall"},
        {withUnit(measuredHabit(Kind::count, State::open, 5, 8), "glasses"),
         "Not done, 5 of 8 glasses", "Nicht erledigt, 5 von 8 glasses"},
        {measuredHabit(Kind::count, State::open, 3, 8), "Not done, 3 of 8",
         "Nicht erledigt, 3 von 8"},
        {measuredHabit(Kind::count, State::done, 10, 8), "Done, 10 of 8", "Erledigt, 10 von 8"},
        {measuredHabit(Kind::count, State::open, -2, 0), "Not done, -2 of 0",
         "Nicht erledigt, -2 von 0"},
        {measuredHabit(Kind::duration, State::open, 12, 30), "Not done, 12 of 30 minutes",
         "Nicht erledigt, 12 von 30 Minuten"},
        {measuredHabit(Kind::duration, State::done, 30, 30, true), "Done, 30 of 30 minutes",
         "Erledigt, 30 von 30 Minuten"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(::testing::Message() << toString(item.habit.kind) << " "
                                          << toString(item.habit.state) << " " << item.habit.value);
        EXPECT_EQ(habitControlDescription(item.habit, shipped("en")), item.english);
        EXPECT_EQ(habitControlDescription(item.habit, shipped("de")), item.german);
    }
}

TEST(HabitControlDescription, a_translation_that_cannot_be_filled_still_says_both_numbers)
{
    // The count format asks for two strings while the arguments are integers, so it cannot be
    // filled. The state word is still taken from the catalogue and the numbers fall back to the
    // plain form "3/8".
    const Localization broken{"en", MessageCatalog::parse(compiledCatalog(
                                        {{"widget.accessibility.not_done", "Open"},
                                         {"widget.accessibility.count %lld %lld", "%s of %s"}}))};
    // Stops the test if the catalogue did not parse; otherwise the checks below would fail for an
    // unrelated reason.
    ASSERT_TRUE(broken.catalog);
    EXPECT_EQ(habitControlDescription(measuredHabit(Kind::count, State::open, 3, 8), broken),
              "Open, 3/8");
    // A text the catalogue lacks shows as its key, filled.
    EXPECT_EQ(habitControlDescription(measuredHabit(Kind::duration, State::done, 12, 30), broken),
              "widget.accessibility.done, widget.accessibility.minutes 12 30");
}

TEST(HabitControlDescription, stays_out_of_the_view_tree)
{
    const WidgetHabit shown = measuredHabit(Kind::count, State::open, 3, 8);
    const json button = rootOf(HabitControl{shown, 20150});
    ASSERT_EQ(button["type"], "button");
    // Searches the serialized button, so the sentence would be found under whatever key or depth
    // it was stored.
    EXPECT_EQ(button.dump().find(habitControlDescription(shown)), std::string::npos);
}
