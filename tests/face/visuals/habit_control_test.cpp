/*
 * Checks the control at the end of a habit row: a tick circle, a progress ring with a count, a
 * minutes text or a status symbol. The kind of habit and its timer flag choose the form, and the
 * state and numbers then choose colours, fill and arc. Only the two circular forms are buttons,
 * and pressing one carries the habit's id and the given day into the toggle intent. Tests that
 * read formatted numbers fix LC_ALL, since the separators follow the locale.
 */
#include "face/visuals/habit_control.hpp"

#include "core/strings/widget_strings.hpp"
#include "inspected_view.hpp"
#include "support/scoped_environment_variable.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace inspected_view;
using tavrin::testing::ScopedEnvironmentVariable;
using Kind = WidgetHabit::Kind;
using State = WidgetHabit::State;

namespace {

const std::string muted = "#52525B";
const std::string pink = "#B72F72"; // row 4

WidgetHabit controlled(Kind kind, State state, std::int64_t value = 0, std::int64_t target = 1,
                       bool usesTimer = false)
{
    WidgetHabit shown = habit("Drink water", kind, state);
    // Must stay in step with the constant pink above, which is the light colour of this row.
    shown.colorIndex = 4;
    shown.value = value;
    shown.target = target;
    shown.usesTimer = usesTimer;
    return shown;
}

json controlOf(const WidgetHabit& shown, std::int64_t day = 20150)
{
    return rootOf(HabitControl{shown, day});
}

// Keeps English number formatting in place for as long as the fixture lives, that is for one test.
class HabitControlInEnglish : public ::testing::Test {
    ScopedEnvironmentVariable m_locale{"LC_ALL", "en_US.UTF-8"};
};

} // namespace

TEST(HabitControl, kind_decides_what_is_shown_and_whether_it_is_pressable)
{
    struct Case {
        Kind kind;
        bool usesTimer;
        ControlKind shown;
        std::string rootType;
    };
    // The timer flag matters for durations only: without a timer they are ticked off like a check,
    // with one they show minutes and cannot be pressed. For the other kinds both flag values give
    // the same form.
    const Case cases[] = {
        {Kind::check, false, ControlKind::check, "button"},
        {Kind::check, true, ControlKind::check, "button"},
        {Kind::count, false, ControlKind::count, "button"},
        {Kind::count, true, ControlKind::count, "button"},
        {Kind::duration, false, ControlKind::check, "button"},
        {Kind::duration, true, ControlKind::minutes, "text"},
        {Kind::avoid, false, ControlKind::statusSymbol, "image"},
        {Kind::avoid, true, ControlKind::statusSymbol, "image"},
    };
    for (const auto& item : cases) {
        // Crossing the eight rows with the four states shows that the state never changes the form
        // of the control.
        for (State state : {State::open, State::done, State::skipped, State::slipped}) {
            SCOPED_TRACE(::testing::Message() << toString(item.kind) << " timer " << item.usesTimer
                                              << " " << toString(state));
            const WidgetHabit shown = controlled(item.kind, state, 1, 2, item.usesTimer);
            EXPECT_EQ(controlKind(shown), item.shown);
            const json root = controlOf(shown);
            EXPECT_EQ(root["type"], item.rootType);
            EXPECT_EQ(nodesOfType(root, "button").size(), item.rootType == "button" ? 1u : 0u);
            // The label belongs to the button, so the text and image forms must not carry one.
            EXPECT_EQ(root.contains("accessibilityLabel"), item.rootType == "button");
        }
    }
}

TEST(HabitControl, press_runs_the_toggle_intent_for_the_habit_and_the_given_day)
{
    // The day has to pass through unchanged, including zero and negative values. The largest
    // 64-bit integer would be altered by a detour through double, so it catches such a conversion.
    for (std::int64_t day :
         {std::int64_t(0), std::int64_t(-5), std::numeric_limits<std::int64_t>::max()}) {
        // The kind avoid is left out because it has no button; the duration here has no timer and
        // therefore has one.
        for (Kind kind : {Kind::check, Kind::count, Kind::duration}) {
            const WidgetHabit shown = controlled(kind, State::open);
            const json button = controlOf(shown, day);
            ASSERT_EQ(button["type"], "button");
            EXPECT_EQ(button["buttonStyle"], "plain");
            EXPECT_EQ(button["action"], json({{"intent", "ToggleHabitIntent"},
                                              {"habitID", shown.id.uuidString()},
                                              {"day", day}}));
            EXPECT_EQ(button["accessibilityLabel"], "Drink water");
            // The control has side 22 and is centred in 170: (170 - 22) / 2 = 74.
            EXPECT_EQ(button["frame"], frameOf(74, 74, 22, 22))
                << "the plain button is exactly its label";
        }
    }
}

TEST(HabitControl, check_control_is_filled_and_ticked_only_when_done)
{
    const json done = controlOf(controlled(Kind::check, State::done));
    // The fill comes first and the border second; the indexes below rely on this order.
    const auto doneCircles = nodesOfType(done, "circle");
    ASSERT_EQ(doneCircles.size(), 2u);
    EXPECT_EQ(doneCircles[0]["fill"], colorOf(pink));
    EXPECT_EQ(doneCircles[1]["strokeBorder"]["color"], pink);
    EXPECT_EQ(doneCircles[1]["strokeBorder"]["opacity"], 1);
    EXPECT_EQ(doneCircles[1]["strokeBorder"]["width"], 1.5);
    EXPECT_EQ(doneCircles[1]["strokeBorder"]["cap"], "butt");
    const auto marks = nodesOfType(done, "image");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]["symbol"], "checkmark");
    EXPECT_EQ(marks[0]["font"]["size"], 10);
    EXPECT_EQ(marks[0]["font"]["weight"], "bold");
    EXPECT_EQ(marks[0]["color"], "#FFFFFF");
    for (const auto& circle : doneCircles)
        EXPECT_EQ(circle["frame"], frameOf(74, 74, 22, 22));

    for (State state : {State::open, State::skipped, State::slipped}) {
        SCOPED_TRACE(toString(state));
        // A duration without a timer is used here, which also shows that it shares the look of a
        // check.
        const json hollow = controlOf(controlled(Kind::duration, state));
        const auto circles = nodesOfType(hollow, "circle");
        ASSERT_EQ(circles.size(), 2u);
        // The fill circle stays in the tree with opacity 0, so there are two circles whether or
        // not the habit is done.
        EXPECT_EQ(circles[0]["fill"]["opacity"], 0);
        EXPECT_EQ(circles[1]["strokeBorder"]["color"], muted);
        EXPECT_EQ(circles[1]["strokeBorder"]["opacity"], 0.5);
        EXPECT_TRUE(nodesOfType(hollow, "image").empty());
    }
}

TEST_F(HabitControlInEnglish, count_control_shows_the_share_of_the_target_and_the_count)
{
    struct Case {
        std::int64_t value;
        std::int64_t target;
        double arc;
        std::string text;
    };
    // The arc is value / target with the target raised to at least 1 and the result capped at 1.
    // So 1 of 0 counts as 1 / 1, 2 of -4 is 2 / 1 cut to 1, and 0 of 0 is 0. There is no lower
    // bound: -3 of 8 gives -0.375. The text shows the value itself, so 10 of 8 fills the ring but
    // still reads "10".
    const Case cases[] = {
        {3, 8, 0.375, "3"},
        {10, 8, 1, "10"},
        {1, 0, 1, "1"},
        {0, 0, 0, "0"},
        {2, -4, 1, "2"},
        {-3, 8, -0.375, "-3"},
        {1500, 3000, 0.5, "1.5k"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(::testing::Message() << item.value << " of " << item.target);
        const json root = controlOf(controlled(Kind::count, State::open, item.value, item.target));
        const auto circles = nodesOfType(root, "circle");
        ASSERT_EQ(circles.size(), 2u);
        // The track is the full circle in a faint tone of the habit colour, and the arc is drawn
        // over it.
        EXPECT_EQ(circles[0]["trim"], json({0, 1}));
        EXPECT_EQ(circles[0]["stroke"]["color"], pink);
        EXPECT_EQ(circles[0]["stroke"]["opacity"], 0.18);
        EXPECT_EQ(circles[0]["stroke"]["width"], 2.5);
        EXPECT_EQ(circles[0]["stroke"]["cap"], "butt");
        EXPECT_EQ(circles[1]["trim"], json({0, item.arc}));
        EXPECT_EQ(circles[1]["stroke"]["opacity"], 1);
        EXPECT_EQ(circles[1]["stroke"]["cap"], "round");
        EXPECT_EQ(circles[1]["rotation"], -90);
        // The padding is half the line width of 2.5. The frame starts at 74 + 1.25 and measures 22
        // - 2.5 = 19.5, so the outer edge of the stroke falls exactly on the 22-point circle.
        EXPECT_EQ(circles[1]["frame"], frameOf(75.25, 75.25, 19.5, 19.5))
            << "inside the 1.25 padding";
        const json count = textNode(root, item.text);
        EXPECT_EQ(count["font"], json({{"size", 9},
                                       {"weight", "semibold"},
                                       {"design", "rounded"},
                                       {"monospacedDigit", false}}));
        // The count may shrink to 0.7 of its size, 6.3 points, before it is cut, since values such
        // as "1.5k" have little room in the ring.
        EXPECT_EQ(count["minimumScaleFactor"], 0.7);
        EXPECT_EQ(count["color"], "#18181B");
    }
}

TEST(HabitControl, compact_count_in_english_and_german)
{
    struct Case {
        std::int64_t value;
        std::string english;
        std::string german;
    };
    // From 1000 on the value is divided by 1000 and gets one decimal while the quotient is below
    // 10, none after that. So 1500 gives 1.5, and 12500 gives 12.5, which rounds to the even 12,
    // while 13.5 rounds to 14. German swaps the decimal and grouping marks.
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {-5, "-5", "-5"},
        {-1500, "-1500", "-1500"}, // below 1000: plain digits, no grouping
        {1000, "1.0k", "1,0k"},
        {1500, "1.5k", "1,5k"},
        {9960, "10.0k", "10,0k"}, // one digit because 9.96 is below 10, then rounded
        {10000, "10k", "10k"},
        {12000, "12k", "12k"},
        {12500, "12k", "12k"}, // ICU rounds half to even
        {13500, "14k", "14k"},
        {1234567, "1,235k", "1.235k"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.value);
        {
            // The inner blocks keep the two locales apart within one pass of the loop.
            ScopedEnvironmentVariable locale("LC_ALL", "en_US.UTF-8");
            EXPECT_EQ(compactCount(item.value), item.english);
        }
        {
            ScopedEnvironmentVariable locale("LC_ALL", "de_DE.UTF-8");
            EXPECT_EQ(compactCount(item.value), item.german);
        }
    }
    ScopedEnvironmentVariable locale("LC_ALL", "en_US.UTF-8");
    // The quotient is 9,223,372,036,854,775.807, which rounds up to 776 at the end.
    EXPECT_EQ(compactCount(std::numeric_limits<std::int64_t>::max()), "9,223,372,036,854,776k");
    // The smallest integer is below 1000 and takes the plain-digit path. Comparing its magnitude
    // instead would need a negation that overflows.
    EXPECT_EQ(compactCount(std::numeric_limits<std::int64_t>::min()),
              std::to_string(std::numeric_limits<std::int64_t>::min()));
}

TEST(HabitControl, timed_duration_shows_minutes_in_the_habit_colour_once_done)
{
    const json open = controlOf(controlled(Kind::duration, State::open, 12, 30, true));
    // The expected text is made by the same string function, so this check holds in whatever
    // language the test runs.
    EXPECT_EQ(open["text"], WidgetStrings::minutes(12, 30));
    EXPECT_EQ(open["font"], json({{"size", 10},
                                  {"weight", "semibold"},
                                  {"design", "rounded"},
                                  {"monospacedDigit", true}}));
    EXPECT_EQ(open["color"], muted);
    EXPECT_FALSE(open.contains("accessibilityLabel"));
    // The numbers are still 12 of 30, which shows that the colour follows the state and not the
    // minutes reached.
    EXPECT_EQ(controlOf(controlled(Kind::duration, State::done, 12, 30, true))["color"], pink);
}

TEST(HabitControl, avoid_shows_a_shield_or_a_red_cross_when_slipped)
{
    const json slipped = controlOf(controlled(Kind::avoid, State::slipped));
    EXPECT_EQ(slipped["symbol"], "xmark.circle.fill");
    // The cross has a fixed red, not the habit's own colour, unlike the shield below.
    EXPECT_EQ(slipped["color"], "#C42B1C");
    EXPECT_EQ(slipped["font"], json({{"size", 15},
                                     {"weight", "regular"},
                                     {"design", "default"},
                                     {"monospacedDigit", false}}));
    // Only a slip changes the symbol; a skipped avoid habit keeps the shield just like an open
    // one.
    for (State state : {State::open, State::done, State::skipped}) {
        const json shield = controlOf(controlled(Kind::avoid, state));
        EXPECT_EQ(shield["symbol"], "checkmark.shield.fill");
        EXPECT_EQ(shield["color"], pink);
        EXPECT_TRUE(shield["drawn"]);
    }
}
