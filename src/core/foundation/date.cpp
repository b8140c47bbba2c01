/*
 * Converts between instants and internet date-time text, and supplies a few instants and a
 * rounding step. Parsing reads the fields at fixed positions, then walks over the optional
 * fraction and the offset, and accepts the text only if nothing is left over. A Date keeps no
 * offset, so what was read with one is written back in UTC.
 */
#include "core/foundation/date.hpp"

#include <fmt/format.h>

namespace tavrin {

namespace {

using namespace std::chrono;

// Reads exactly `count` ASCII digits at `pos`.
std::optional<int> digits(std::string_view text, size_t pos, size_t count)
{
    // Text that is too short gives none, so the parser can ask for every field without checking
    // the length first.
    if (pos + count > text.size())
        return std::nullopt;
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool hasAt(std::string_view text, size_t pos, char c)
{
    return pos < text.size() && text[pos] == c;
}

} // namespace

std::optional<Date> parseInternetDate(std::string_view text)
{
    auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s || !hasAt(text, 4, '-') || !hasAt(text, 7, '-') ||
        !hasAt(text, 10, 'T') || !hasAt(text, 13, ':') || !hasAt(text, 16, ':'))
        return std::nullopt;
    year_month_day calendarDay{year{*y}, month{unsigned(*mo)}, day{unsigned(*d)}};
    // ok() refuses days the calendar lacks, such as 30 February. A leap second written as 60 is
    // refused as well.
    if (!calendarDay.ok() || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;

    size_t pos = 19;
    microseconds fraction{0};
    if (hasAt(text, pos, '.')) {
        ++pos;
        size_t start = pos;
        // The first digit counts tenths, 100000 microseconds each, so ".25" adds 200000 and 50000.
        // From the seventh digit on the scale is 0: further digits are accepted but add nothing.
        long long scale = 100000;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            fraction += microseconds{(text[pos] - '0') * scale};
            scale /= 10;
            ++pos;
        }
        if (pos == start)
            return std::nullopt;
    }

    minutes offset{0};
    if (hasAt(text, pos, 'Z')) {
        ++pos;
    } else if (hasAt(text, pos, '+') || hasAt(text, pos, '-')) {
        auto oh = digits(text, pos + 1, 2), om = digits(text, pos + 4, 2);
        if (!oh || !om || !hasAt(text, pos + 3, ':') || *oh > 23 || *om > 59)
            return std::nullopt;
        // An offset says how far local time is ahead of UTC, so it is subtracted at the end: 12:00
        // at +02:30 becomes 09:30Z.
        offset = hours{*oh} + minutes{*om};
        if (text[pos] == '-')
            offset = -offset;
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;

    return Date{sys_days{calendarDay}} + hours{*h} + minutes{*mi} + seconds{*s} + fraction - offset;
}

std::string formatInternetDate(Date date)
{
    // floor goes towards the past, so an instant before 1970 still has a time of day that is not
    // negative.
    auto dayStart = floor<days>(date);
    year_month_day calendarDay{dayStart};
    hh_mm_ss<microseconds> time{date - dayStart};
    auto text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", int(calendarDay.year()),
                            unsigned(calendarDay.month()), unsigned(calendarDay.day()),
                            time.hours().count(), time.minutes().count(), time.seconds().count());
    if (auto micros = time.subseconds().count(); micros != 0) {
        // Padding to six digits keeps leading zeros: 1500 microseconds become "001500", then
        // "0015".
        auto fraction = fmt::format("{:06}", micros);
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += '.' + fraction;
    }
    return text + 'Z';
}

Date wholeSeconds(Date date)
{
    return floor<seconds>(date);
}

Date distantFuture()
{
    return Date{sys_days{year{4001} / January / 1}};
}

Date currentDate()
{
    return time_point_cast<microseconds>(system_clock::now());
}

} // namespace tavrin
