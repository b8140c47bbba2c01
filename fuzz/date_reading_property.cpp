/*
 * Checks the date reader against a second reading of the same text that shares none of its code.
 * internetDateFields splits and validates the text, microsecondsSinceEpoch turns the fields into
 * an instant, and checkDateReading compares both the acceptance and the instant with
 * parseInternetDate's. An accepted date is then written and read back. The order of checks
 * matters, as number and daysInMonth test nothing themselves.
 */
#include "fuzz/properties.hpp"

#include "core/foundation/date.hpp"

#include <cstdint>
#include <ctime>
#include <fmt/format.h>

namespace tavrin::fuzzing {

namespace {

struct Fields {
    int year, month, day, hour, minute, second;
    std::int64_t microseconds;
    int offsetMinutes;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text against a picture in which 'D' stands for any ASCII digit.
bool matchesPicture(std::string_view text, std::string_view picture)
{
    // A longer text passes, as only the picture's length is compared; the caller deals with what
    // follows.
    if (text.size() < picture.size())
        return false;
    for (std::size_t index = 0; index < picture.size(); ++index)
        if (picture[index] == 'D' ? !isDigit(text[index]) : text[index] != picture[index])
            return false;
    return true;
}

// Expects digits at all `count` places, which matchesPicture has to establish first; with at most
// four of them the int cannot overflow.
int number(std::string_view text, std::size_t position, std::size_t count)
{
    int value = 0;
    for (std::size_t index = position; index < position + count; ++index)
        value = value * 10 + (text[index] - '0');
    return value;
}

// The month must already lie in 1 to 12, since it indexes the table. 2000 is a leap year by the
// last rule, 1900 is not.
int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// RFC 3339's internet date-time, written out again without the reader's code.
std::optional<Fields> internetDateFields(std::string_view text)
{
    if (!matchesPicture(text, "DDDD-DD-DDTDD:DD:DD"))
        return std::nullopt;
    Fields fields{number(text, 0, 4),
                  number(text, 5, 2),
                  number(text, 8, 2),
                  number(text, 11, 2),
                  number(text, 14, 2),
                  number(text, 17, 2),
                  0,
                  0};
    std::size_t position = 19;
    if (position < text.size() && text[position] == '.') {
        std::size_t digits = 0;
        // Digits past the sixth are read but dropped without rounding, and missing ones are made
        // up with zeros: ".1234567" gives 123456 and ".5" gives 500000.
        for (++position; position < text.size() && isDigit(text[position]); ++position, ++digits)
            if (digits < 6)
                fields.microseconds = fields.microseconds * 10 + (text[position] - '0');
        if (digits == 0)
            return std::nullopt;
        for (; digits < 6; ++digits)
            fields.microseconds *= 10;
    }
    std::string_view zone = text.substr(position);
    if (zone == "Z") {
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') &&
               matchesPicture(zone.substr(1), "DD:DD")) {
        int hours = number(zone, 1, 2), minutes = number(zone, 4, 2);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // "-05:30" gives -(5 * 60 + 30) = -330.
        fields.offsetMinutes = (zone[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
    } else {
        return std::nullopt;
    }
    // The month is tested before daysInMonth is called with it. A second of 60 is refused, so leap
    // seconds are not accepted.
    if (fields.month < 1 || fields.month > 12 || fields.day < 1 ||
        fields.day > daysInMonth(fields.year, fields.month) || fields.hour > 23 ||
        fields.minute > 59 || fields.second > 59)
        return std::nullopt;
    return fields;
}

std::int64_t microsecondsSinceEpoch(const Fields& fields)
{
    std::tm time{};
    time.tm_year = fields.year - 1900;
    time.tm_mon = fields.month - 1;
    time.tm_mday = fields.day;
    time.tm_hour = fields.hour;
    time.tm_min = fields.minute;
    time.tm_sec = fields.second;
    // A local time ahead of UTC is an earlier instant, so the offset is subtracted: 12:00:00+02:00
    // becomes 10:00:00 UTC. The fraction counts forward from the whole second even before 1970:
    // 1969-12-31T23:59:59.5Z is -1000000 + 500000 = -500000.
    std::int64_t seconds = ::timegm(&time) - std::int64_t(fields.offsetMinutes) * 60;
    return seconds * 1000000 + fields.microseconds;
}

} // namespace

Violation checkDateReading(std::string_view input)
{
    auto date = parseInternetDate(input);
    auto fields = internetDateFields(input);
    if (date.has_value() != fields.has_value())
        return fmt::format("the reader {} a text the grammar {}", date ? "accepts" : "rejects",
                           fields ? "accepts" : "rejects");
    if (!date)
        return std::nullopt;
    std::int64_t expected = microsecondsSinceEpoch(*fields);
    if (date->time_since_epoch().count() != expected)
        return fmt::format("read {} microseconds, expected {}", date->time_since_epoch().count(),
                           expected);

    // What the writer makes of the instant reads back the same, within the
    // years the form can name.
    auto written = formatInternetDate(*date);
    // An offset can carry a readable text out of those years: 0000-01-01T00:00:00+01:00 is an hour
    // before year 0.
    if (*date < Date{std::chrono::sys_days{std::chrono::year{0} / 1 / 1}} ||
        *date >= Date{std::chrono::sys_days{std::chrono::year{10000} / 1 / 1}})
        return std::nullopt;
    if (!written.ends_with("Z") || parseInternetDate(written) != date)
        return "written as \"" + written + "\", which does not read back the same";
    return std::nullopt;
}

} // namespace tavrin::fuzzing
