/*
 * Turns the text given for a habit's fields into values, or into a FieldError that names the field
 * and the reason. The parsers share two checks, one for text and one for whole numbers, and report
 * the first rule broken. Rules that span two fields are left to checkHabit, which needs a
 * filled-in habit. No state is kept and nothing is printed, so callers decide how a refusal is
 * shown.
 */
#include "app/commands/habit_fields.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <fmt/format.h>

namespace tavrin::app {

namespace {

// Long enough for any name a line of the widget can show, short enough to
// keep the snapshot small.
constexpr std::size_t longestText = 200;
constexpr std::int64_t largestTarget = 1'000'000;
// Bit n stands for weekdayNames[n], since parseWeekdays shifts 1 by a name's place: the five low
// bits here, the next two in weekendDays.
constexpr WeekdaySet workingDays = 0b001'1111;
constexpr WeekdaySet weekendDays = 0b110'0000;
constexpr std::string_view symbolScheme = "sf:";
constexpr std::string_view emojiScheme = "emoji:";

// The unexpected converts to a Result of whatever value type, so parsers with different results
// can return it directly.
tl::unexpected<FieldError> refuse(std::string_view field, std::string reason)
{
    return tl::unexpected(FieldError{std::string(field), std::move(reason)});
}

// Valid UTF-8 without control characters, which would break a line.
bool isPlainText(std::string_view text)
{
    for (std::size_t index = 0; index < text.size();) {
        const auto lead = static_cast<unsigned char>(text[index]);
        // The high bits of the lead byte give the length of the sequence: 0xC3 >> 5 is 6, so two
        // bytes. A stray continuation byte such as 0x80 fits no pattern and gets 0.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // This must come before the loop below reads ahead: it refuses a sequence cut off by the
        // end of the text, and a length of 0, which would never advance the index.
        if (length == 0 || index + length > text.size() || lead < 0x20 || lead == 0x7F)
            return false;
        for (std::size_t next = 1; next < length; ++next)
            if ((static_cast<unsigned char>(text[index + next]) & 0xC0) != 0x80)
                return false;
        index += length;
    }
    return true;
}

Result<std::string, FieldError> plainText(std::string_view field, std::string_view text,
                                          bool mayBeEmpty)
{
    if (text.empty() && !mayBeEmpty)
        return refuse(field, "it is empty");
    if (text.size() > longestText)
        return refuse(field, fmt::format("it is longer than {} bytes", longestText));
    if (!isPlainText(text))
        return refuse(field, "it is not valid UTF-8 text, or holds a control character");
    return std::string(text);
}

Result<std::int64_t, FieldError> wholeNumber(std::string_view field, std::string_view text,
                                             std::int64_t lowest, std::int64_t highest)
{
    std::int64_t number = 0;
    // from_chars stops at the first character it cannot use, so "12x" yields 12 without an error;
    // only comparing `end` with the end of the text catches it. Empty text, a leading space or
    // "+", and numbers too big for 64 bits are refused too.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size() || number < lowest ||
        number > highest)
        return refuse(field, fmt::format("\"{}\" is not a whole number from {} to {}", text, lowest,
                                         highest));
    return number;
}

} // namespace

std::string describe(const FieldError& error)
{
    return fmt::format("{}: {}", error.field, error.reason);
}

Result<std::string, FieldError> parseName(std::string_view text)
{
    return plainText("name", text, false);
}

Result<WidgetHabit::Kind, FieldError> parseKind(std::string_view text)
{
    if (auto kind = kindFromString(text))
        return *kind;
    return refuse("--kind", fmt::format("\"{}\" is not one of {}", text, kindChoices));
}

Result<std::int64_t, FieldError> parseTarget(std::string_view text)
{
    return wholeNumber("--target", text, 1, largestTarget);
}

Result<std::string, FieldError> parseIcon(std::string_view text)
{
    // Used only to see that something follows the scheme. The value returned keeps its scheme,
    // which therefore counts towards the 200 bytes.
    std::string_view rest;
    if (text.starts_with(symbolScheme))
        rest = text.substr(symbolScheme.size());
    else if (text.starts_with(emojiScheme))
        rest = text.substr(emojiScheme.size());
    else
        return refuse("--icon", fmt::format("\"{}\" starts with neither sf: nor emoji:", text));
    if (rest.empty())
        return refuse("--icon", "no symbol or emoji follows the scheme");
    return plainText("--icon", text, false);
}

Result<std::int64_t, FieldError> parseColorIndex(std::string_view text)
{
    // Indices start at 0, so ten colours allow 0 to 9.
    return wholeNumber("--color", text, 0, colorCount - 1);
}

Result<std::string, FieldError> parseUnit(std::string_view text)
{
    return plainText("--unit", text, true);
}

Result<WeekdaySet, FieldError> parseWeekdays(std::string_view text)
{
    if (text == "daily")
        return everyWeekday;
    if (text == "weekdays")
        return workingDays;
    if (text == "weekends")
        return weekendDays;
    WeekdaySet days = 0;
    std::size_t start = 0;
    // The test is <= so that empty text, or the empty name after a closing comma, is still looked
    // up and refused. After the last name `start` becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        const auto comma = std::min(text.find(',', start), text.size());
        const auto name = text.substr(start, comma - start);
        const auto found = std::ranges::find(weekdayNames, name);
        if (found == weekdayNames.end())
            return refuse("--days", fmt::format("\"{}\" is not one of daily, weekdays, weekends "
                                                "or mon,tue,wed,thu,fri,sat,sun",
                                                name));
        // Names at places 0, 2 and 4 give 1 | 4 | 16 = 21. A name given twice sets the same bit
        // again and changes nothing.
        days |= static_cast<WeekdaySet>(1 << (found - weekdayNames.begin()));
        start = comma + 1;
    }
    return days;
}

// Writes a form parseWeekdays reads back, except for the empty set, which gives empty text. Only
// the full set gets a short word; the working days are listed by name.
std::string describeWeekdays(WeekdaySet weekdays)
{
    if (weekdays == everyWeekday)
        return "daily";
    std::string text;
    for (std::size_t day = 0; day < weekdayNames.size(); ++day) {
        if (!(weekdays >> day & 1))
            continue;
        if (!text.empty())
            text += ',';
        text += weekdayNames[day];
    }
    return text;
}

Result<void, FieldError> checkHabit(const Habit& habit)
{
    using Kind = WidgetHabit::Kind;
    if (habit.kind == Kind::check && habit.target != 1)
        return refuse("--target", "a check habit's target is 1");
    if (habit.usesTimer && habit.kind != Kind::duration)
        return refuse("--timer", "only a duration habit is timed");
    return {};
}

} // namespace tavrin::app
