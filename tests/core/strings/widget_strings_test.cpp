/*
 * Pins how widget texts are found and filled in. Localization picks one language from four locale
 * settings and the catalogue files in a bundle, and the lookup functions then read from that one
 * choice. When the chosen catalogue has no text for a key, or the text is a format the arguments
 * cannot fill, the key takes its place, conversions included. The last test calls the formatter
 * directly, where a refused format gives nullopt.
 */
#include "core/strings/widget_strings.hpp"

#include "core/foundation/message_catalog_fixture.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>

using namespace tavrin;
using tavrin::testing::compiledCatalog;
using tavrin::testing::TemporaryDirectory;
using WidgetStrings::Localization;

namespace {

// A new widget key has to be listed here too, or the shipped-language test below does not check
// that it is translated.
const char* const allKeys[] = {
    "widget.display_name",
    "widget.description",
    "widget.empty.title",
    "widget.stale.title",
    "widget.placeholder.water",
    "widget.placeholder.meditate",
    "widget.placeholder.read",
    "widget.placeholder.stretch",
    "widget.intent.toggle",
    "widget.intent.parameter.habit",
    "widget.intent.parameter.day",
    "widget.nothing_due",
    "widget.all_done",
    "widget.progress %lld %lld",
    "widget.more %lld",
    "widget.today",
    "widget.minutes %lld %lld",
};

// Fills only the strongest setting, so the other three cannot influence which shipped catalogue is
// chosen.
Localization builtIn(std::string language)
{
    return Localization::resolve(Bundle{TAVRIN_BUNDLE_DIR},
                                 LocaleEnvironment{std::move(language), "", "", ""});
}

// A bundle whose catalogues hold exactly the given texts.
class FixtureBundle {
public:
    void add(const std::string& language, std::vector<std::pair<std::string, std::string>> texts)
    {
        write(language, compiledCatalog(std::move(texts)));
    }
    // Takes raw bytes so that a test can also plant a file that is no catalogue.
    void write(const std::string& language, std::string_view bytes)
    {
        m_directory.write("share/locale/" + language + "/LC_MESSAGES/tavrin-widget.mo", bytes);
    }
    void remove(const std::string& language)
    {
        std::filesystem::remove(m_directory.path() / "share/locale" / language /
                                "LC_MESSAGES/tavrin-widget.mo");
    }
    Localization localization(LocaleEnvironment environment) const
    {
        return Localization::resolve(Bundle{m_directory.path()}, environment);
    }
    Localization remembered(LocaleEnvironment environment) const
    {
        return Localization::resolveRemembered(Bundle{m_directory.path()}, environment);
    }

private:
    TemporaryDirectory m_directory;
};

Localization holding(std::vector<std::pair<std::string, std::string>> texts)
{
    return Localization{"en", MessageCatalog::parse(compiledCatalog(std::move(texts)))};
}

} // namespace

TEST(WidgetStrings, language_is_the_first_the_environment_names_with_a_catalogue)
{
    FixtureBundle bundle;
    bundle.add("en", {{"widget.today", "Today"}});
    bundle.add("de", {{"widget.today", "Heute"}});
    bundle.add("fr", {{"widget.today", "Aujourd’hui"}});
    // A file that does not parse counts as missing: the "it" case below moves on to German.
    bundle.write("it", "not a catalogue");

    struct Case {
        LocaleEnvironment environment;
        const char* expected;
    };
    // Settings are ordered strongest first, and the first may be a colon-separated list: "es:fr"
    // with no Spanish file gives French before de_DE is considered. Territory, encoding and
    // modifier do not stop a match, so fr_FR@euro reaches fr. A "C" in the second slot hides the
    // German in the fourth, but not a language in the first. Where nothing matches, English is the
    // answer.
    const Case cases[] = {
        {{}, "Today"},
        {{"", "", "", "de_DE.UTF-8"}, "Heute"}, // no generated system locale is needed
        {{"es:fr", "de_DE", "", ""}, "Aujourd’hui"},
        {{"es", "", "fr_FR@euro", "de"}, "Aujourd’hui"},
        {{"", "C", "", "de_DE.UTF-8"}, "Today"},
        {{"", "", "", "POSIX"}, "Today"},
        {{"fr", "C", "", ""}, "Aujourd’hui"},
        {{"it", "", "", "de"}, "Heute"},
        {{"es_ES", "pt_BR", "", ""}, "Today"},
        {{"../../../tmp", "", "", ""}, "Today"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidgetStrings::localized("widget.today", bundle.localization(c.environment)),
                  c.expected)
            << c.environment.language << " | " << c.environment.lcAll << " | "
            << c.environment.lang;
}

TEST(WidgetStrings, a_remembered_answer_follows_the_environment_and_every_catalogue_it_read)
{
    FixtureBundle bundle;
    bundle.add("en", {{"widget.today", "Today"}});
    bundle.add("de", {{"widget.today", "Heute"}});
    // Spanish is preferred but has no file yet, so the answer depends on a missing file as well as
    // on the German one.
    const LocaleEnvironment spanishThenGerman{"es:de", "", "", ""};
    const auto today = [&](const LocaleEnvironment& environment) {
        return WidgetStrings::localized("widget.today", bundle.remembered(environment));
    };

    EXPECT_EQ(today(spanishThenGerman), "Heute");
    bundle.add("de", {{"widget.today", "Heute!"}});
    EXPECT_EQ(today(spanishThenGerman), "Heute!");
    // A catalogue that was missing when the environment preferred it.
    bundle.add("es", {{"widget.today", "Hoy"}});
    EXPECT_EQ(today(spanishThenGerman), "Hoy");
    bundle.remove("es");
    bundle.remove("de");
    EXPECT_EQ(today(spanishThenGerman), "Today");
    EXPECT_EQ(today({"", "", "", "de_DE.UTF-8"}), "Today");
    EXPECT_EQ(WidgetStrings::localized("widget.today", FixtureBundle().remembered({})),
              "widget.today");
}

TEST(WidgetStrings, a_key_shows_as_itself_only_when_the_chosen_catalogue_lacks_it)
{
    FixtureBundle bundle;
    bundle.add("en", {{"widget.today", "Today"}, {"widget.all_done", "All done"}});
    bundle.add("de", {{"widget.today", "Heute"}, {"widget.more %lld", "+%lld weitere"}});
    Localization german = bundle.localization({"de", "", "", ""});
    ASSERT_EQ(german.language, "de");

    // English has "All done", but German was chosen. The lookup stays in the chosen catalogue
    // instead of mixing languages.
    EXPECT_EQ(WidgetStrings::localized("widget.all_done", german), "widget.all_done");
    // The key doubles as the format: "widget.progress %lld %lld" filled with 2 and 4.
    EXPECT_EQ(WidgetStrings::progress(2, 4, german), "widget.progress 2 4");
    EXPECT_EQ(WidgetStrings::more(3, german), "+3 weitere");

    Localization nothing = FixtureBundle().localization({});
    EXPECT_EQ(nothing.language, "en");
    EXPECT_FALSE(nothing.catalog);
    EXPECT_EQ(WidgetStrings::localized("widget.today", nothing), "widget.today");
    EXPECT_EQ(WidgetStrings::more(3, nothing), "widget.more 3");
    EXPECT_EQ(WidgetStrings::minutes(-5, 20, nothing), "widget.minutes -5 20");
}

TEST(WidgetStrings, every_key_has_a_text_in_every_shipped_language)
{
    for (const char* language : {"en", "de", "fr"}) {
        Localization localization = builtIn(language);
        // Checked before the texts, because a fallback to another language would also give texts
        // that differ from their keys.
        ASSERT_EQ(localization.language, language);
        ASSERT_TRUE(localization.catalog) << language;
        // A missing text comes back as the key itself, so a result that differs from the key came
        // from the catalogue.
        for (const char* key : allKeys)
            EXPECT_NE(WidgetStrings::localized(key, localization), key) << language << " " << key;
    }
    EXPECT_EQ(WidgetStrings::progress(2, 4, builtIn("en")), "2 of 4 done");
    EXPECT_EQ(WidgetStrings::progress(2, 4, builtIn("de")), "2 von 4 erledigt");
    EXPECT_EQ(WidgetStrings::minutes(5, 20, builtIn("fr")), "5/20 min");
    EXPECT_EQ(WidgetStrings::more(-3, builtIn("en")), "+-3 more");
    EXPECT_EQ(WidgetStrings::localized("widget.today", builtIn("fr")), "Aujourd’hui");
}

TEST(WidgetStrings, a_translation_may_reorder_its_arguments_with_positions)
{
    // Callers keep their argument order and %2$lld picks the second one, so progress(2, 4) shows
    // the 4 first.
    Localization english = holding({{"widget.progress %lld %lld", "%2$lld due, %1$lld done"},
                                    {"widget.minutes %lld %lld", "%2$lld min goal (%1$lld)"}});
    EXPECT_EQ(WidgetStrings::progress(2, 4, english), "4 due, 2 done");
    EXPECT_EQ(WidgetStrings::minutes(5, 20, english), "20 min goal (5)");
}

TEST(WidgetStrings, a_translation_that_cannot_be_used_formats_the_key_instead)
{
    // These ask for arguments that are not there, read one as another type, write through one, or
    // otherwise leave the accepted syntax. For example, %3$lld wants a third of two arguments, and
    // "%1$lld %lld" mixes numbered with unnumbered conversions.
    for (const char* hostile : {"%s of %s", "%n%n", "%999999999lld", "%lld %lld %lld", "%3$lld",
                                "%1$lld %lld", "%*lld", "%hhd", "%x", "%lld %", "%.65lld", "%'lld",
                                "%0$lld", "%1$lld %1$n", "%p", "%lf", "%zd", "%ls"}) {
        Localization english = holding({{"widget.progress %lld %lld", hostile}});
        EXPECT_EQ(WidgetStrings::progress(300, 400, english), "widget.progress 300 400") << hostile;
    }
}

TEST(WidgetStrings, formats_only_the_safe_integer_subset)
{
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    constexpr auto smallest = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* format;
        std::vector<std::int64_t> arguments;
        std::optional<std::string> expected;
    };
    // Width is accepted up to 64: %64lld puts 63 spaces before the 1, while %65lld gives nullopt.
    // The width counts the sign, so %+05lld turns 7 into +0007. Leaving an argument unused is
    // allowed, as %2$lld with {1, 2} shows, but asking for one beyond the list is not.
    const Case cases[] = {
        {"%lld/%lld", {5, 20}, "5/20"},
        {"%i|%ld|%jd|%d", {1, 2, 3, 4}, "1|2|3|4"},
        {"%+05lld|%-4lld|% lld", {7, 8, 9}, "+0007|8   | 9"},
        {"%.3lld", {7}, "007"},
        {"100%% %lld", {1}, "100% 1"},
        {"%lld %lld", {largest, smallest}, "9223372036854775807 -9223372036854775808"},
        {"%64lld", {1}, std::string(63, ' ') + "1"},
        {"%2$lld", {1, 2}, "2"},
        {"no arguments", {}, "no arguments"},
        {"%65lld", {1}, std::nullopt},
        {"%lld", {}, std::nullopt},
        {"%2$lld", {1}, std::nullopt},
        {"%lld %2$lld", {1, 2}, std::nullopt},
        {"%#llx", {1}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidgetStrings::formatted(c.format, c.arguments), c.expected) << c.format;

    // A thousand conversions for one argument: the second already has nothing to take, and the
    // text of the first is not handed back as a partial result.
    std::string many;
    for (int index = 0; index < 1000; ++index)
        many += "%64lld";
    std::array<std::int64_t, 1> one{1};
    EXPECT_EQ(WidgetStrings::formatted(many, one), std::nullopt);
}
