/*
 * Checks percent and decimal formatting for English, German and French, and how a locale is chosen
 * from POSIX settings. The first tests name their locale, the next passes the three settings as
 * plain values, and the last changes the process environment and calls the formatters without a
 * locale.
 */
#include "toolkit/intl/number_format.hpp"

#include "support/scoped_environment_variable.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace tavrin;
using tavrin::testing::ScopedEnvironmentVariable;

namespace {

// The two spaces look alike in a failure message but differ: the first stands before the percent
// sign, the second groups French thousands.
constexpr const char* nbsp = "\u00A0";
constexpr const char* narrowNbsp = "\u202F";

} // namespace

TEST(NumberFormat, percent_has_no_fraction_digits_and_the_locales_sign_and_spacing)
{
    struct Case {
        double fraction;
        const char* locale;
        std::string expected;
    };
    // A no-break space and the sign; the French cases expect the same ending and share it.
    const std::string de = std::string(nbsp) + "%";
    // The fraction is multiplied by 100 and grouped like other numbers: 12.34 gives 1,234%. The
    // rounding cases, 12.5 and 37.5, are exact in binary, so they are true ties and go to 12 and
    // 38.
    const Case cases[] = {
        {0.0, "en", "0%"},
        {0.333, "en", "33%"},
        {0.5, "en", "50%"},
        {1.0, "en", "100%"},
        {-0.25, "en", "-25%"},
        {12.34, "en", "1,234%"},
        {0.0, "de", "0" + de},
        {0.333, "de", "33" + de},
        {0.5, "de", "50" + de},
        {1.0, "de", "100" + de},
        {-0.25, "de", "-25" + de},
        {0.0, "fr", "0" + de},
        {0.333, "fr", "33" + de},
        {0.5, "fr", "50" + de},
        {1.0, "fr", "100" + de},
        {-0.25, "fr", "-25" + de},
        {12.34, "fr", std::string("1") + narrowNbsp + "234" + de},
        // ICU rounds half to even.
        {0.125, "en", "12%"},
        {0.375, "en", "38%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatPercent(c.fraction, c.locale), c.expected)
            << c.fraction << " in " << c.locale;
    }
}

TEST(NumberFormat, decimal_has_exactly_the_fraction_digits_asked_for)
{
    struct Case {
        double value;
        int fractionDigits;
        const char* locale;
        std::string expected;
    };
    // Rounding may add a digit, as 9.96 gives 10.0, and missing digits are filled with zeros. The
    // tie 0.25 goes to the even 0.2. A negative digit count acts as zero.
    const Case cases[] = {
        {1.5, 1, "en", "1.5"},
        {1.5, 1, "de", "1,5"},
        {1.5, 1, "fr", "1,5"},
        {9.96, 1, "en", "10.0"},
        {9.96, 1, "de", "10,0"},
        {12.0, 0, "en", "12"},
        {12.0, 0, "de", "12"},
        {12.4, 0, "en", "12"},
        {0.25, 1, "en", "0.2"},
        {-3.0, 2, "en", "-3.00"},
        {1234.5, 1, "en", "1,234.5"},
        {1234.5, 1, "de", "1.234,5"},
        {1234.5, 1, "fr", std::string("1") + narrowNbsp + "234,5"},
        {12.0, -2, "en", "12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatDecimal(c.value, c.fractionDigits, c.locale), c.expected)
            << c.value << " with " << c.fractionDigits << " digits in " << c.locale;
    }
}

TEST(NumberFormat, posix_locale_names_are_read_without_generated_system_locales)
{
    struct Case {
        NumberLocaleEnvironment environment;
        std::string expected;
    };
    // The first non-empty setting decides, even when it is "C" and a later one names a real
    // locale. The codeset after the dot is cut off. With nothing set, or with a value that is no
    // locale name, the result is en_US_POSIX.
    const Case cases[] = {
        {{"de_DE.UTF-8", "fr_FR.UTF-8", "en_GB.UTF-8"}, "de_DE"},
        {{"", "fr_FR.UTF-8", "de_DE.UTF-8"}, "fr_FR"},
        {{"", "", "de_CH.utf8"}, "de_CH"},
        {{"", "", ""}, "en_US_POSIX"},
        {{"C", "de_DE.UTF-8", ""}, "en_US_POSIX"},
        {{"", "C.UTF-8", "de_DE.UTF-8"}, "en_US_POSIX"},
        {{"", "", "POSIX"}, "en_US_POSIX"},
        {{"", "", "../../etc"}, "en_US_POSIX"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberLocaleIdentifier(c.environment), c.expected)
            << c.environment.lcAll << " / " << c.environment.lcNumeric << " / "
            << c.environment.lang;
    }
    // The formatters accept POSIX names as well, with codeset and modifier. "C" formats without
    // grouping, so 1234.5 keeps its plain form.
    EXPECT_EQ(formatPercent(0.5, "de_DE.UTF-8@euro"), std::string("50") + nbsp + "%");
    EXPECT_EQ(formatDecimal(1234.5, 1, "C"), "1234.5");
}

TEST(NumberFormat, current_locale_follows_lc_all_then_lc_numeric_then_lang)
{
    // `lang` lasts for the whole test, while each block sets the two stronger variables for
    // itself. They are set in every block so that values from the surrounding shell cannot decide
    // the result.
    ScopedEnvironmentVariable lang("LANG", "de_DE.UTF-8");
    {
        ScopedEnvironmentVariable all("LC_ALL", nullptr);
        ScopedEnvironmentVariable numeric("LC_NUMERIC", nullptr);
        EXPECT_EQ(formatPercent(0.5), std::string("50") + nbsp + "%");
        EXPECT_EQ(formatDecimal(1.5, 1), "1,5");
    }
    {
        // An empty LC_ALL counts as not set, so LC_NUMERIC decides here and still outranks the
        // German LANG.
        ScopedEnvironmentVariable all("LC_ALL", "");
        ScopedEnvironmentVariable numeric("LC_NUMERIC", "en_US.UTF-8");
        EXPECT_EQ(formatPercent(0.5), "50%");
        EXPECT_EQ(formatDecimal(1.5, 1), "1.5");
    }
    {
        ScopedEnvironmentVariable all("LC_ALL", "C");
        ScopedEnvironmentVariable numeric("LC_NUMERIC", "de_DE.UTF-8");
        EXPECT_EQ(currentNumberLocaleIdentifier(), "en_US_POSIX");
        EXPECT_EQ(formatDecimal(1.5, 1), "1.5");
    }
}
