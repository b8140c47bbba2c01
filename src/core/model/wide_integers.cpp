/*
 * Copies JSON text in a single pass and appends ".0" to digit runs too large for the parser's
 * integer types, so that a second parse can take them as doubles. Strings are copied whole, which
 * keeps digits inside them untouched. The scan does not validate anything: malformed text is
 * carried over for the parser to refuse.
 */
#include "core/model/wide_integers.hpp"

namespace tavrin {

namespace {

// 10^19 has twenty digits and lies beyond the signed 64-bit range.
constexpr std::size_t widestDigitCount = 19;
// Of nineteen digits, a negative number beyond this magnitude is out of range
// too; a positive one the parser holds as unsigned.
constexpr std::string_view mostNegativeMagnitude = "9223372036854775808";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool continuesNumber(char c)
{
    return isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// At equal length, comparing digits as text orders them as numbers. So -9223372036854775809 is
// beyond the parser, while the same digits without the sign are not.
bool beyondTheParser(std::string_view digits, bool negative)
{
    if (digits.size() != widestDigitCount)
        return digits.size() > widestDigitCount;
    return negative && digits > mostNegativeMagnitude;
}

} // namespace

std::optional<std::string> withWideIntegersAsDecimals(std::string_view json)
{
    std::string result;
    bool changed = false;
    std::size_t index = 0;
    while (index < json.size()) {
        const char c = json[index];
        if (c == '"') {
            std::size_t end = index + 1;
            // An escape is skipped as two characters, so \" does not end the string.
            while (end < json.size() && json[end] != '"')
                end += json[end] == '\\' ? 2 : 1;
            // An unclosed string, or a backslash as the last character, can leave end past the
            // text, so it is clamped.
            end = std::min(end + 1, json.size());
            result.append(json.substr(index, end - index));
            index = end;
            continue;
        }
        if (c != '-' && !isDigit(c)) {
            result.push_back(c);
            ++index;
            continue;
        }
        std::size_t end = index + (c == '-' ? 1 : 0);
        const std::size_t digitsStart = end;
        while (end < json.size() && isDigit(json[end]))
            ++end;
        const std::size_t digitCount = end - digitsStart;
        const bool integer = end == json.size() || !continuesNumber(json[end]);
        result.append(json.substr(index, end - index));
        if (integer && beyondTheParser(json.substr(digitsStart, digitCount), c == '-')) {
            result.append(".0");
            changed = true;
        }
        index = end;
    }
    // Without a change a second parse would fail just as the first did, so the caller keeps its
    // original error.
    if (!changed)
        return std::nullopt;
    return result;
}

} // namespace tavrin
