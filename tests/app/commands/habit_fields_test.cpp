/*
 * Checks how typed values become habit fields. A refused value must come back as an error with its
 * field and reason, weekday names must turn into a bit mask and back, and a habit's target and
 * timer must suit its kind. The functions are called directly, with no store and no process.
 */
#include "app/commands/habit_fields.hpp"

#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

// Every refusal names the field and says why.
TEST(HabitFields, a_value_that_is_not_allowed_names_its_field_and_the_reason)
{
    struct Case {
        Result<int, FieldError> result;
        std::string field;
        std::string reason;
    };
    // The parsers return different value types; dropping the value lets their results share one
    // table. A parse that succeeds becomes 0 and then fails the assertion in the loop.
    auto only = [](auto parsed) -> Result<int, FieldError> {
        if (!parsed)
            return tl::unexpected(parsed.error());
        return 0;
    };
    // Several cases sit just past a limit: 201 bytes for a name, 0 for a target, 10 for a colour.
    // The byte 0xFF occurs nowhere in valid UTF-8.
    const Case cases[] = {
        {only(parseName("")), "name", "it is empty"},
        {only(parseName("tab\there")), "name", "control character"},
        {only(parseName("\xff")), "name", "not valid UTF-8"},
        {only(parseName(std::string(201, 'a'))), "name", "longer than 200 bytes"},
        {only(parseKind("Check")), "--kind", "\"Check\" is not one of check, count"},
        {only(parseTarget("0")), "--target", "\"0\" is not a whole number from 1"},
        {only(parseTarget("2.5")), "--target", "\"2.5\" is not a whole number"},
        {only(parseColorIndex("10")), "--color", "from 0 to 9"},
        {only(parseIcon("drop.fill")), "--icon", "starts with neither sf: nor emoji:"},
        {only(parseIcon("emoji:")), "--icon", "no symbol or emoji follows"},
        {only(parseWeekdays("mon,funday")), "--days", "\"funday\" is not one of"},
        {only(parseWeekdays("")), "--days", "\"\" is not one of"},
    };
    for (const auto& example : cases) {
        ASSERT_FALSE(example.result.has_value()) << example.reason;
        EXPECT_EQ(example.result.error().field, example.field);
        // A part of the reason is enough here, while the field must match exactly.
        EXPECT_NE(example.result.error().reason.find(example.reason), std::string::npos)
            << example.result.error().reason;
    }
}

TEST(HabitFields, weekdays_read_by_name_and_as_groups)
{
    EXPECT_EQ(*parseWeekdays("daily"), everyWeekday);
    EXPECT_EQ(*parseWeekdays("weekdays"), 0b001'1111);
    // Monday is bit 0 and Sunday bit 6, so the two together are 64 + 1.
    EXPECT_EQ(*parseWeekdays("sun,mon"), 0b100'0001);
    // Described from the lowest bit up, whatever order was typed.
    EXPECT_EQ(describeWeekdays(0b100'0001), "mon,sun");
    EXPECT_EQ(describeWeekdays(everyWeekday), "daily");
}

TEST(HabitFields, a_check_has_target_one_and_only_a_duration_is_timed)
{
    Habit habit;
    habit.kind = WidgetHabit::Kind::check;
    habit.target = 2;
    EXPECT_EQ(checkHabit(habit).error().field, "--target");
    // The target is put right first, so that the timer is all that is left to refuse; as a
    // duration the same habit passes.
    habit.target = 1;
    habit.usesTimer = true;
    EXPECT_EQ(checkHabit(habit).error().field, "--timer");
    habit.kind = WidgetHabit::Kind::duration;
    EXPECT_TRUE(checkHabit(habit).has_value());
}

} // namespace
} // namespace tavrin::app
