/*
 * Turns the locale variables into an ordered list of catalogue names without duplicates.
 * LocaleEnvironment::current takes a snapshot, and preferredLanguages works on that alone,
 * splitting LANGUAGE and handing each non-empty value to namesOf. namesOf cuts a value from its
 * right end, checks each part and builds names from what is left.
 */
#include "core/foundation/locale_environment.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace tavrin {

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// True for empty text too, so callers check the length themselves.
bool allOf(std::string_view text, bool (*accepts)(char))
{
    return std::all_of(text.begin(), text.end(), accepts);
}

// Compares with ASCII ranges, so the answer does not depend on the C locale, as that of islower
// would.
bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}
bool isUpperOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool isAlphanumeric(char c)
{
    return isLower(c) || isUpperOrDigit(c);
}
bool isCodesetCharacter(char c)
{
    return isAlphanumeric(c) || c == '-' || c == '_';
}

// language[_TERRITORY][.codeset][@modifier], with each part of the shape a
// locale name has; none otherwise.
std::optional<std::vector<std::string>> namesOf(std::string_view value)
{
    std::string_view modifier;
    // Modifier, codeset and territory are cut off in this order, so each search sees only what the
    // earlier cuts left.
    if (auto at = value.find('@'); at != std::string_view::npos) {
        modifier = value.substr(at + 1);
        value = value.substr(0, at);
        if (modifier.empty() || modifier.size() > 16 || !allOf(modifier, isAlphanumeric))
            return std::nullopt;
    }
    // The codeset must be well shaped or the whole value is refused, but it has no part in the
    // names.
    if (auto dot = value.find('.'); dot != std::string_view::npos) {
        std::string_view codeset = value.substr(dot + 1);
        value = value.substr(0, dot);
        if (codeset.empty() || codeset.size() > 32 || !allOf(codeset, isCodesetCharacter))
            return std::nullopt;
    }
    // Modifier and codeset are gone by now, so "C.UTF-8" arrives as "C".
    if (value == "C" || value == "POSIX")
        return std::vector<std::string>{"en"};

    std::string_view territory;
    if (auto underscore = value.find('_'); underscore != std::string_view::npos) {
        territory = value.substr(underscore + 1);
        value = value.substr(0, underscore);
        // Digits are accepted as well as capitals, so both "AT" and "419" pass.
        if (territory.size() < 2 || territory.size() > 3 || !allOf(territory, isUpperOrDigit))
            return std::nullopt;
    }
    if (value.size() < 2 || value.size() > 3 || !allOf(value, isLower))
        return std::nullopt;

    std::string language(value);
    std::vector<std::string> names;
    std::string suffix;
    if (!modifier.empty())
        suffix.append("@").append(modifier);
    if (!territory.empty()) {
        std::string withTerritory = language;
        withTerritory.append("_").append(territory);
        if (!suffix.empty())
            names.push_back(withTerritory + suffix);
        names.push_back(withTerritory);
    }
    if (!suffix.empty())
        names.push_back(language + suffix);
    names.push_back(language);
    return names;
}

} // namespace

LocaleEnvironment LocaleEnvironment::current()
{
    return LocaleEnvironment{variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"),
                             variable("LANG")};
}

std::vector<std::string> preferredLanguages(const LocaleEnvironment& environment)
{
    // Views into `environment`, which stays alive for the whole call.
    std::vector<std::string_view> values;
    std::string_view list = environment.language;
    while (!list.empty()) {
        auto colon = list.find(':');
        // substr stops at the end when no colon is found, so the last entry needs no case of its
        // own. "de::fr" gives "de", an empty value, skipped below, and "fr".
        values.push_back(list.substr(0, colon));
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    values.insert(values.end(), {environment.lcAll, environment.lcMessages, environment.lang});

    std::vector<std::string> languages;
    for (std::string_view value : values) {
        if (value.empty())
            continue;
        // The first occurrence keeps its place. LANGUAGE "de_AT:fr" with LANG "de_AT.UTF-8" gives
        // "de_AT", "de", "fr": the bare language comes before the next entry, and LANG adds
        // nothing.
        for (std::string& name : namesOf(value).value_or(std::vector<std::string>{}))
            if (std::find(languages.begin(), languages.end(), name) == languages.end())
                languages.push_back(std::move(name));
    }
    return languages;
}

} // namespace tavrin
