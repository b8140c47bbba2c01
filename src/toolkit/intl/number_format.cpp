/*
 * Formats percentages and decimals through ICU, for a locale named by the caller or read from the
 * environment. A NumberFormats shares a set of formatters that are made on first use, and the free
 * functions get such an object and format one number with it. NumberFormats::current() keeps the
 * last set in a static behind a mutex, so calls share it until the locale changes. When ICU
 * reports a failure, the text comes from std::to_chars instead.
 */
#include "toolkit/intl/number_format.hpp"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace tavrin {
namespace {

constexpr const char* posixLocale = "en_US_POSIX";
constexpr int maximumFractionDigits = 999; // ICU's own limit

// The name is copied into a std::string because ICU takes a null-terminated string and a
// string_view need not end in a null.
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

// An unset variable and an empty one both give an empty view. The view points into the
// environment's own storage, so it must not be kept beyond a change to that variable.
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
    // ICU calls do nothing once `status` holds a failure, so one check after both steps covers
    // formatting and conversion.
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

NumberLocaleEnvironment currentNumberEnvironment()
{
    return {.lcAll = environmentValue("LC_ALL"),
            .lcNumeric = environmentValue("LC_NUMERIC"),
            .lang = environmentValue("LANG")};
}

// The environment's texts kept, to tell whether they changed since.
struct KeptEnvironment {
    // Owned copies, since views from getenv could dangle or show new text once the environment
    // changes.
    std::string lcAll;
    std::string lcNumeric;
    std::string lang;

    bool operator==(const NumberLocaleEnvironment& other) const
    {
        return lcAll == other.lcAll && lcNumeric == other.lcNumeric && lang == other.lang;
    }
};

icu::number::LocalizedNumberFormatter percentFormatter(const icu::Locale& locale)
{
    // The percent unit only adds the sign; the scale does the multiplying. 0.256 becomes 25.6 and
    // then "26%" in English.
    return icu::number::NumberFormatter::withLocale(locale)
        .unit(icu::NoUnit::percent())
        .scale(icu::number::Scale::powerOfTen(2))
        .precision(icu::number::Precision::integer());
}

icu::number::LocalizedNumberFormatter decimalFormatter(const icu::Locale& locale, int digits)
{
    return icu::number::NumberFormatter::withLocale(locale).precision(
        icu::number::Precision::fixedFraction(digits));
}

// The fraction digits a frame's numbers use; others get a formatter when asked.
constexpr int keptFractionDigits = 3;

} // namespace

// Each formatter is made when first used, once, whichever thread asks.
struct NumberFormats::Formatters {
    explicit Formatters(const icu::Locale& numbers)
        : locale(numbers)
    {
    }

    const icu::number::LocalizedNumberFormatter& percent() const
    {
        // The set is shared as const between copies that may be on different threads, hence the
        // mutable members and call_once. If making the formatter throws, the flag stays unset and
        // the next call tries again.
        std::call_once(percentMade, [this] { percentKept.emplace(percentFormatter(locale)); });
        return *percentKept;
    }

    const icu::number::LocalizedNumberFormatter& decimal(int digits) const
    {
        // `digits` indexes the arrays directly, so it must be from 0 to keptFractionDigits - 1;
        // NumberFormats::decimal checks this before calling.
        const auto index = std::size_t(digits);
        std::call_once(decimalsMade[index],
                       [&] { decimalsKept[index].emplace(decimalFormatter(locale, digits)); });
        return *decimalsKept[index];
    }

    icu::Locale locale;
    mutable std::once_flag percentMade;
    mutable std::optional<icu::number::LocalizedNumberFormatter> percentKept;
    // One flag for each digit count, so making the formatter for two digits does not mark the one
    // for none as made.
    mutable std::array<std::once_flag, keptFractionDigits> decimalsMade;
    mutable std::array<std::optional<icu::number::LocalizedNumberFormatter>, keptFractionDigits>
        decimalsKept;
};

NumberFormats::NumberFormats(std::shared_ptr<const Formatters> formatters)
    : m_formatters(std::move(formatters))
{
}

NumberFormats NumberFormats::current()
{
    // A frame asks for these every time it is built, and the locale seldom
    // changes: the last locale's formatters are kept for the next frame.
    // The locale is worked out again only when the environment changed.
    static std::mutex lastMutex;
    // Replacing this pointer does not disturb NumberFormats objects already handed out: they hold
    // their own share of the old set.
    static std::shared_ptr<const Formatters> last;
    static KeptEnvironment lastEnvironment;
    const NumberLocaleEnvironment environment = currentNumberEnvironment();
    const std::lock_guard lock(lastMutex);
    if (last && lastEnvironment == environment)
        return NumberFormats(last);
    const icu::Locale locale = numberLocale(environment);
    // A changed environment can still mean the same locale: with LC_ALL set to "de_DE", a new LANG
    // changes nothing, and the formatters are kept.
    if (!last || last->locale != locale)
        last = std::make_shared<const Formatters>(locale);
    // Stored only after the formatters are in place, so an exception above leaves the old
    // environment recorded and the next call works the locale out again.
    lastEnvironment = {std::string(environment.lcAll), std::string(environment.lcNumeric),
                       std::string(environment.lang)};
    return NumberFormats(last);
}

NumberFormats::NumberFormats(std::string_view localeName)
    : m_formatters(std::make_shared<const Formatters>(numberLocale(localeName)))
{
}

std::string NumberFormats::percent(double fraction) const
{
    if (auto text = formatted(m_formatters->percent(), fraction)) {
        return *std::move(text);
    }
    // plainFixed does no scaling, so the fraction is multiplied here: 0.5 gives "50%", with no
    // locale spacing.
    return plainFixed(fraction * 100.0, 0) + "%";
}

std::string NumberFormats::decimal(double value, int fractionDigits) const
{
    // Clamping comes first because the result may become an array index: -1 turns into 0, and 5000
    // into 999.
    const int digits = std::clamp(fractionDigits, 0, maximumFractionDigits);
    // Counts of 0 to 2 use the kept formatters; from 3 on, a formatter is made for this call
    // alone.
    const auto text = digits < keptFractionDigits
                          ? formatted(m_formatters->decimal(digits), value)
                          : formatted(decimalFormatter(m_formatters->locale, digits), value);
    if (text) {
        return *text;
    }
    return plainFixed(value, digits);
}

std::string numberLocaleIdentifier(const NumberLocaleEnvironment& environment)
{
    return numberLocale(environment).getName();
}

std::string currentNumberLocaleIdentifier()
{
    return numberLocale(currentNumberEnvironment()).getName();
}

std::string formatPercent(double fraction)
{
    return NumberFormats::current().percent(fraction);
}

std::string formatPercent(double fraction, std::string_view localeName)
{
    // A named locale gets a new set of formatters on every call, so holding one NumberFormats is
    // cheaper for many numbers.
    return NumberFormats(localeName).percent(fraction);
}

std::string formatDecimal(double value, int fractionDigits)
{
    return NumberFormats::current().decimal(value, fractionDigits);
}

std::string formatDecimal(double value, int fractionDigits, std::string_view localeName)
{
    return NumberFormats(localeName).decimal(value, fractionDigits);
}

} // namespace tavrin
