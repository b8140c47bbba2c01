/*
 * Runs the built widget program as a child process and checks how its host command refuses to
 * start. Both tests look at the same two results, exit status 2 and a message on standard error.
 * The message is searched for as a part of the output, so text around it may change freely.
 */
#include "support/process_result.hpp"

#include <gtest/gtest.h>

using tavrin::testing::runProcess;
using tavrin::testing::widgetProgram;

TEST(HostCommand, usage_errors_exit_2_before_any_window_opens)
{
    // The range 0.25 to 8 needs more than two comparisons: NaN compares false with either bound,
    // and "2x" begins with a valid number.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"host", "--family", "huge"}, "--family \"huge\" is not small, medium or large"},
        {{"host", "--family", "extra-large"}, "is not small, medium or large"},
        {{"host", "--appearance", "sepia"}, "--appearance \"sepia\" is not auto, light or dark"},
        {{"host", "--scale", "0"}, "--scale \"0\" is not a number from 0.25 to 8"},
        {{"host", "--scale", "nan"}, "is not a number"},
        {{"host", "--scale", "2x"}, "is not a number"},
        {{"host", "--output", ""}, "is not a monitor's name"},
        // It reaches autostart entries and messages, which hold no controls.
        {{"host", "--output", "DP-1\n"}, "is not a monitor's name"},
        {{"host", "somewhere"}, "unexpected argument"},
        {{"host", "--watch"}, "unknown option --watch"},
    };
    for (const auto& [arguments, message] : cases) {
        const auto result = runProcess(widgetProgram(), arguments);
        EXPECT_EQ(result.exitStatus, 2) << arguments.back();
        EXPECT_NE(result.standardError.find(message), std::string::npos) << result.standardError;
    }
}

TEST(HostCommand, without_a_display_says_so_and_exits_2)
{
    // Both display variables are emptied and GDK is held to X11, so opening a display fails even
    // inside a running desktop session.
    const auto result = runProcess(widgetProgram(), {"host", "--family", "medium"},
                                   {"DISPLAY=", "WAYLAND_DISPLAY=", "GDK_BACKEND=x11"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.standardError.find("cannot open a display"), std::string::npos)
        << result.standardError;
}
