#pragma once

#include "app/commands/command_line.hpp"
#include "app/store/habit.hpp"
#include "core/foundation/result.hpp"

#include <string>
#include <string_view>

namespace tavrin::app {

// Why a value given for a habit's field is not allowed: the field as the
// option names it, and the reason.
struct FieldError {
    std::string field; // "--target"
    std::string reason;
};

// "--target: <reason>"
std::string describe(const FieldError& error);

// What a new habit gets unless told otherwise: a check mark, and minutes for
// a duration.
inline constexpr std::string_view defaultHabitIcon = "sf:checkmark.circle.fill";
inline constexpr std::string_view durationUnit = "min";

// The widget's habit colours, which colour indices choose among.
inline constexpr std::int64_t colorCount = 10;

[[nodiscard]] Result<std::string, FieldError> parseName(std::string_view text);
[[nodiscard]] Result<WidgetHabit::Kind, FieldError> parseKind(std::string_view text);
[[nodiscard]] Result<std::int64_t, FieldError> parseTarget(std::string_view text);
[[nodiscard]] Result<std::string, FieldError> parseIcon(std::string_view text);
[[nodiscard]] Result<std::int64_t, FieldError> parseColorIndex(std::string_view text);
[[nodiscard]] Result<std::string, FieldError> parseUnit(std::string_view text);
// "daily", "weekdays", "weekends", or days such as "mon,wed,fri".
[[nodiscard]] Result<WeekdaySet, FieldError> parseWeekdays(std::string_view text);
std::string describeWeekdays(WeekdaySet weekdays);

// The rules across fields: a check's target is 1, a timer is for a duration.
[[nodiscard]] Result<void, FieldError> checkHabit(const Habit& habit);

// Sets `out` from `option` when the option is given.
template <class Value, class Parse>
[[nodiscard]] Result<void, FieldError> readOption(const CommandArguments& arguments,
                                                  std::string_view option, Parse parse, Value& out)
{
    auto text = arguments.value(option);
    if (!text)
        return {};
    auto parsed = parse(*text);
    if (!parsed)
        return tl::unexpected(parsed.error());
    out = std::move(*parsed);
    return {};
}

} // namespace tavrin::app
