/*
 * Checks how preferredLanguages turns the locale variables into one ordered list of languages,
 * each followed by its less specific forms.
 */
#include "core/foundation/locale_environment.hpp"

#include <gtest/gtest.h>

using namespace tavrin;

TEST(LocaleEnvironment, lists_languages_in_order_from_most_specific_and_skips_what_is_no_locale)
{
    using Names = std::vector<std::string>;
    struct Case {
        LocaleEnvironment environment;
        Names expected;
    };
    // The codeset is dropped and the modifier kept at first: de_AT.UTF-8@euro gives de_AT@euro,
    // de_AT, de@euro, de. C and POSIX stand for en, and malformed names are skipped without ending
    // the list.
    const Case cases[] = {
        {{}, {}},
        {{"", "", "", "de_DE.UTF-8"}, {"de_DE", "de"}},
        {{"fr:de", "", "", "en_US.UTF-8"}, {"fr", "de", "en_US", "en"}},
        {{"", "de_AT.UTF-8@euro", "fr_FR", "es"},
         {"de_AT@euro", "de_AT", "de@euro", "de", "fr_FR", "fr", "es"}},
        {{"", "C", "", "de_DE"}, {"en", "de_DE", "de"}},
        {{"", "", "POSIX", ""}, {"en"}},
        {{"", "C.UTF-8", "", ""}, {"en"}},
        {{"de::fr", "", "", ""}, {"de", "fr"}},
        {{"../../etc:de/x:DE:d:deutsch:de_de:.:fr", "/tmp/x", "de_DE.../x", "de_DE@"}, {"fr"}},
        {{"es_419", "", "", ""}, {"es_419", "es"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preferredLanguages(c.environment), c.expected)
            << c.environment.language << " | " << c.environment.lcAll << " | "
            << c.environment.lcMessages << " | " << c.environment.lang;
}
