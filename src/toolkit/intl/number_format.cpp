#include "toolkit/intl/number_format.hpp"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <utility>

namespace tavrin {
namespace {

constexpr const char* posixLocale = "en_US_POSIX";
constexpr int maximumFractionDigits = 999; // ICU's own limit

icu::Locale numberLocale(std::string_view localeName)
{
    // ICU's canonical form drops a POSIX codeset and turns "@modifier" into a
    // variant; "C" and "POSIX" come out as languages it does not know.
    const icu::Locale locale = icu::Locale::createCanonical(std::string(localeName).c_str());
    const std::string_view language = locale.getLanguage();
    if (locale.isBogus() || language.empty() || language == "c" || language == "posix") {
        return icu::Locale(posixLocale);
    }
    return locale;
}

std::string_view environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// Used only when ICU cannot format, so that a number still shows.
std::string plainFixed(double value, int fractionDigits)
{
    std::array<char, 128> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, fractionDigits);
    if (error != std::errc()) {
        return {};
    }
    return std::string(buffer.data(), end);
}

std::optional<std::string> formatted(const icu::number::LocalizedNumberFormatter& formatter,
                                     double value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

icu::Locale numberLocale(const NumberLocaleEnvironment& environment)
{
    return numberLocale(!environment.lcAll.empty()       ? environment.lcAll
                        : !environment.lcNumeric.empty() ? environment.lcNumeric
                                                         : environment.lang);
}

icu::Locale currentNumberLocale()
{
    return numberLocale({.lcAll = environmentValue("LC_ALL"),
                         .lcNumeric = environmentValue("LC_NUMERIC"),
                         .lang = environmentValue("LANG")});
}

std::string percentIn(double fraction, const icu::Locale& locale)
{
    const auto formatter = icu::number::NumberFormatter::withLocale(locale)
                               .unit(icu::NoUnit::percent())
                               .scale(icu::number::Scale::powerOfTen(2))
                               .precision(icu::number::Precision::integer());
    if (auto text = formatted(formatter, fraction)) {
        return *std::move(text);
    }
    return plainFixed(fraction * 100.0, 0) + "%";
}

std::string decimalIn(double value, int fractionDigits, const icu::Locale& locale)
{
    const int digits = std::clamp(fractionDigits, 0, maximumFractionDigits);
    const auto formatter = icu::number::NumberFormatter::withLocale(locale).precision(
        icu::number::Precision::fixedFraction(digits));
    if (auto text = formatted(formatter, value)) {
        return *std::move(text);
    }
    return plainFixed(value, digits);
}

} // namespace

std::string numberLocaleIdentifier(const NumberLocaleEnvironment& environment)
{
    return numberLocale(environment).getName();
}

std::string currentNumberLocaleIdentifier()
{
    return currentNumberLocale().getName();
}

std::string formatPercent(double fraction)
{
    return percentIn(fraction, currentNumberLocale());
}

std::string formatPercent(double fraction, std::string_view localeName)
{
    return percentIn(fraction, numberLocale(localeName));
}

std::string formatDecimal(double value, int fractionDigits)
{
    return decimalIn(value, fractionDigits, currentNumberLocale());
}

std::string formatDecimal(double value, int fractionDigits, std::string_view localeName)
{
    return decimalIn(value, fractionDigits, numberLocale(localeName));
}

} // namespace tavrin
