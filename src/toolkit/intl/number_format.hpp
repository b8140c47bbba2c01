#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tavrin {

// The locale variables as the process sees them; an empty value counts as
// unset, as POSIX says.
struct NumberLocaleEnvironment {
    std::string_view lcAll;
    std::string_view lcNumeric;
    std::string_view lang;

    friend bool operator==(const NumberLocaleEnvironment&,
                           const NumberLocaleEnvironment&) = default;
};

// The ICU locale identifier numbers are written in: LC_ALL, else LC_NUMERIC,
// else LANG, read like POSIX ("de_DE.UTF-8@euro" is German); unset, "C",
// "POSIX" and unreadable names give "en_US_POSIX". No system locale needs to
// be generated for it.
std::string numberLocaleIdentifier(const NumberLocaleEnvironment& environment);

// The identifier for the process environment, read afresh on every call so
// that it follows the environment the way the current locale does.
std::string currentNumberLocaleIdentifier();

// The number formatters of one locale, made once: making an ICU formatter
// costs many times what formatting a number with it does, so a frame makes
// these once and formats every number it shows with them. Cheap to copy.
class NumberFormats {
public:
    // The locale of the process environment, as currentNumberLocaleIdentifier(),
    // read afresh on every call.
    static NumberFormats current();
    // An ICU or POSIX locale name, as formatPercent takes.
    explicit NumberFormats(std::string_view localeName);

    // As formatPercent and formatDecimal below.
    std::string percent(double fraction) const;
    std::string decimal(double value, int fractionDigits) const;

private:
    struct Formatters;
    explicit NumberFormats(std::shared_ptr<const Formatters> formatters);

    std::shared_ptr<const Formatters> m_formatters;
};

// A share as a percentage with no fraction digits and ICU's default rounding:
// 0.5 is "50%" in English, "50 %" in German (with the locale's own space).
// A locale name is an ICU identifier ("de", "de-DE") or a POSIX one
// ("de_DE.UTF-8").
std::string formatPercent(double fraction);
std::string formatPercent(double fraction, std::string_view localeName);

// A number with exactly `fractionDigits` fraction digits (clamped to 0...999),
// the locale's separators and grouping, ICU's default rounding.
std::string formatDecimal(double value, int fractionDigits);
std::string formatDecimal(double value, int fractionDigits, std::string_view localeName);

} // namespace tavrin
