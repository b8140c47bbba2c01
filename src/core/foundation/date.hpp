#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// An instant with microsecond precision. A nanosecond system_clock overflows in
// 2262; this covers every year from 0000 to 9999 the file format can name.
using Date = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

// Reads an RFC 3339 internet date-time: "YYYY-MM-DDTHH:MM:SS", an optional
// fraction of a second, then "Z" or a signed "+HH:MM" offset.
std::optional<Date> parseInternetDate(std::string_view text);

// Writes the instant in UTC with a trailing "Z"; the fraction of a second only
// when it is not zero, so that what was read writes back the same.
std::string formatInternetDate(Date date);

// The instant truncated to whole seconds, as a parked press is written.
Date wholeSeconds(Date date);

// 4001-01-01T00:00:00Z, the platform's "distant future".
Date distantFuture();

Date currentDate();

} // namespace tavrin
