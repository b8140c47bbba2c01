#pragma once

#include <string>
#include <vector>

namespace tavrin {

// The variables that name the language of messages, as the environment has
// them; an unset variable is empty.
struct LocaleEnvironment {
    std::string language;   // LANGUAGE: a colon-separated list of languages
    std::string lcAll;      // LC_ALL
    std::string lcMessages; // LC_MESSAGES
    std::string lang;       // LANG

    friend bool operator==(const LocaleEnvironment&, const LocaleEnvironment&) = default;

    static LocaleEnvironment current();
};

// The catalogue names to try, most wanted first: the entries of LANGUAGE, then
// LC_ALL, LC_MESSAGES and LANG, each from its most specific form to its bare
// language ("de_AT.UTF-8@euro" gives "de_AT@euro", "de_AT", "de@euro", "de").
// "C" and "POSIX" (with or without a codeset) name English. A value that is no
// locale name is passed over, so nothing from the environment becomes a path
// component that could leave the catalogue directory.
std::vector<std::string> preferredLanguages(const LocaleEnvironment& environment);

} // namespace tavrin
