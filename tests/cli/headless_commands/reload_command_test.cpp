/*
 * Runs the widget program's reload command without a session bus, on a private bus with no widget
 * host, and with bad arguments. The absence of a listener counts as success, and only a usage
 * error gives status 2.
 */
#include "support/process_result.hpp"

#include <gtest/gtest.h>

using tavrin::testing::noSessionBus;
using tavrin::testing::runProcess;
using tavrin::testing::widgetProgram;

TEST(ReloadCommand, without_a_session_bus_no_host_is_listening_and_it_succeeds)
{
    const auto result = runProcess(widgetProgram(), {"reload"}, noSessionBus);
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    // The text goes on with a reason in parentheses, whose wording is left open here.
    EXPECT_TRUE(result.standardOutput.starts_with("no widget host is listening ("))
        << result.standardOutput;
}

TEST(ReloadCommand, on_a_bus_without_hosts_says_none_is_listening)
{
    // A private bus of the test's own, gone when the command ends.
    const auto result = runProcess("/usr/bin/dbus-run-session",
                                   {"--", widgetProgram(), "reload", "--kind", "SomeOtherWidget"});
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    // Here the bus can be reached, so the line is matched whole and has no reason in parentheses.
    EXPECT_EQ(result.standardOutput, "no widget host is listening\n");
}

TEST(ReloadCommand, usage_errors_exit_2)
{
    for (const auto& arguments : {std::vector<std::string>{"reload", "TavrinWidget"},
                                  std::vector<std::string>{"reload", "--kind"},
                                  std::vector<std::string>{"reload", "--family", "small"}}) {
        const auto result = runProcess(widgetProgram(), arguments);
        EXPECT_EQ(result.exitStatus, 2) << arguments.back();
        EXPECT_NE(result.standardError.find("Usage: tavrin-widget reload"), std::string::npos);
    }
}
