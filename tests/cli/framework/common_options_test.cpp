/*
 * Reads single command line options into typed variables and checks the value or the error that
 * comes out. The arguments are built directly as parsed pairs of option and text, so neither the
 * command line parser nor the program is involved. The same variable is passed to several reads in
 * turn, which shows that a read without the option leaves the earlier value in place.
 */
#include "cli/framework/common_options.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::cli;

namespace {

// Stands in for the parser's result with one option set. The key includes the leading dashes, as
// the lookup uses the full option name.
ParsedArguments given(std::string option, std::string value)
{
    ParsedArguments arguments;
    arguments.values.emplace(std::move(option), std::move(value));
    return arguments;
}

} // namespace

TEST(CommonOptions, a_given_value_is_read_and_an_absent_one_keeps_the_default)
{
    WidgetFamily family = WidgetFamily::systemSmall;
    EXPECT_TRUE(readOption(given("--family", "large"), familyOption, family));
    EXPECT_EQ(family, WidgetFamily::systemLarge);
    // The variable holds large from the read above and not its initial small, so this shows that
    // an absent option is a success that writes nothing.
    EXPECT_TRUE(readOption(ParsedArguments{}, familyOption, family));
    EXPECT_EQ(family, WidgetFamily::systemLarge);

    double scale = 1;
    // Both ends of the range belong to it: 0.25 and 8 are read, while 0.2 and 8.5 are refused in
    // the next test. Binary floating point holds 0.25 exactly, so comparing for equality is sound.
    EXPECT_TRUE(readOption(given("--scale", "0.25"), scaleOption, scale));
    EXPECT_EQ(scale, 0.25);
    EXPECT_TRUE(readOption(given("--scale", "8"), scaleOption, scale));
    EXPECT_EQ(scale, 8);

    auto request = ProviderRequest::timeline;
    EXPECT_TRUE(readOption(given("--request", "placeholder"), requestOption, request));
    EXPECT_EQ(request, ProviderRequest::placeholder);
}

TEST(CommonOptions, a_value_that_is_not_one_names_the_option_and_what_it_takes_and_changes_nothing)
{
    struct Case {
        std::string option;
        std::string text;
        std::string message;
    };
    // The messages are compared in full, so a change of wording has to be made here too. "nan"
    // needs its own case because every ordering comparison with it is false, so a test for too
    // small or too large would let it through. "Timeline" shows that case matters.
    const Case cases[] = {
        {"--family", "huge", "--family \"huge\" is not small, medium or large"},
        {"--appearance", "auto", "--appearance \"auto\" is not light or dark"},
        {"--scale", "0.2", "--scale \"0.2\" is not a number from 0.25 to 8"},
        {"--scale", "8.5", "--scale \"8.5\" is not a number from 0.25 to 8"},
        {"--scale", "nan", "--scale \"nan\" is not a number from 0.25 to 8"},
        {"--scale", "2x", "--scale \"2x\" is not a number from 0.25 to 8"},
        {"--now", "2025-03-01", "--now \"2025-03-01\" is not an RFC 3339 date-time"},
        {"--request", "Timeline",
         "--request \"Timeline\" is not one of timeline, snapshot, placeholder"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.option + " " + item.text);
        const auto arguments = given(item.option, item.text);
        Result<void, UsageError> read;
        // The options have different value types, so each needs a variable and a branch of its
        // own. The last branch takes whatever is left as --request; a case for a further option
        // needs a new branch before it.
        if (item.option == "--family") {
            WidgetFamily family = WidgetFamily::systemMedium;
            read = readOption(arguments, familyOption, family);
            EXPECT_EQ(family, WidgetFamily::systemMedium);
        } else if (item.option == "--appearance") {
            Appearance appearance = Appearance::dark;
            read = readOption(arguments, appearanceOption, appearance);
            EXPECT_EQ(appearance, Appearance::dark);
        } else if (item.option == "--scale") {
            double scale = 3;
            read = readOption(arguments, scaleOption, scale);
            EXPECT_EQ(scale, 3);
        } else if (item.option == "--now") {
            Date now{};
            read = readOption(arguments, nowOption, now);
        } else {
            auto request = ProviderRequest::snapshot;
            read = readOption(arguments, requestOption, request);
            EXPECT_EQ(request, ProviderRequest::snapshot);
        }
        // Stops the case before error() is asked of a result that holds none.
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().message, item.message);
    }
}
