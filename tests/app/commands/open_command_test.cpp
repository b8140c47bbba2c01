/*
 * Tests the `open` command at two levels: the address check as a plain function, then the built
 * program as a process. For the second, a bundle is laid out in a temporary directory with a copy
 * of the program and, once a test calls `standInWindow`, a shell script as the window program. The
 * script's output and exit status show whether it was run and with what arguments.
 */
#include "app/commands/open_command.hpp"

#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

using ::tavrin::testing::runProcess;

TEST(OpenCommandTest, only_the_address_the_widget_opens_is_taken)
{
    // The scheme matches in either case but the host does not, and one trailing slash is accepted
    // where two are refused.
    const std::pair<const char*, bool> cases[] = {
        {"tavrin://open", true},    {"TAVRIN://open", true},  {"tavrin://open/", true},
        {"tavrin://open//", false}, {"tavrin://OPEN", false}, {"tavrin:", false},
        {"tavrin://", false},       {"http://open", false},   {"", false},
    };
    for (const auto& [text, taken] : cases)
        EXPECT_EQ(isOpenURL(text), taken) << '"' << text << '"';
}

// A copy of the built `tavrin` in a bundle of its own, whose window program
// is a stand-in that says how it was run.
class OpenForwardingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(bundle / "bin");
        std::filesystem::copy_file(TAVRIN_BUNDLE_DIR "/bin/tavrin", program);
    }

    void standInWindow()
    {
        // The status 7 differs from the 2 and 3 that `tavrin` gives for its own refusals below, so
        // seeing it proves that the script's status came through.
        auto window = directory.write("bundle/libexec/tavrin-window",
                                      "#!/bin/sh\necho tavrin-window \"$@\"\nexit 7\n");
        // Adds the execute permission, without which the script could not be run.
        std::filesystem::permissions(window, std::filesystem::perms::owner_all);
    }

    ::tavrin::testing::TemporaryDirectory directory;
    // Must stay below `directory` and above `program`: members are initialised in the order they
    // are declared.
    const std::filesystem::path bundle = directory / "bundle";
    const std::string program = (bundle / "bin/tavrin").string();
};

TEST_F(OpenForwardingTest, the_window_program_runs_in_its_place_with_the_same_arguments)
{
    standInWindow();
    auto result = runProcess(program, {"open", "--container", "a b", "tavrin://open"},
                             ::tavrin::testing::noSessionBus);
    EXPECT_EQ(result.exitStatus, 7) << result.standardError;
    // The command word `open` is dropped and the rest follows in order.
    EXPECT_EQ(result.standardOutput, "tavrin-window --container a b tavrin://open\n");
}

TEST_F(OpenForwardingTest, another_address_or_a_missing_window_program_is_said_and_refused)
{
    standInWindow();
    // The window program is present, so the refusal is due to the address alone; the empty output
    // shows that the script did not run.
    auto foreign = runProcess(program, {"open", "https://example.org"});
    EXPECT_EQ(foreign.exitStatus, 2);
    EXPECT_EQ(foreign.standardOutput, "");
    EXPECT_NE(foreign.standardError.find("\"https://example.org\" is not tavrin://open"),
              std::string::npos)
        << foreign.standardError;

    // With the script gone, even a valid call fails, now with 3 for a system failure instead of 2
    // for a bad argument.
    std::filesystem::remove(bundle / "libexec/tavrin-window");
    auto missing = runProcess(program, {"open"});
    EXPECT_EQ(missing.exitStatus, 3);
    EXPECT_NE(missing.standardError.find("libexec/tavrin-window: No such file or directory"),
              std::string::npos)
        << missing.standardError;
}

} // namespace
} // namespace tavrin::app
