/*
 * Runs the widget program's press command on a temporary container and checks which presses it
 * parks. PressFixture starts the command and reads the queue back as plain JSON, without the
 * program's own decoder, so a test compares the days asked for with the days on disk. Refusals are
 * checked from both sides, by exit status and message and by a queue that stayed empty or was not
 * made.
 */
#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>

using namespace tavrin;
using tavrin::testing::ProcessResult;
using tavrin::testing::runProcess;
using tavrin::testing::TemporaryDirectory;
using tavrin::testing::widgetProgram;

namespace {

// Upper case matters here: parkedDays compares this text with the stored habitID, and one test
// passes the same UUID in lower case and expects it stored in this form.
const std::string pressedHabit = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";

class PressFixture {
public:
    ProcessResult press(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), {"press", "--container", m_container.path().string()});
        return runProcess(widgetProgram(), arguments);
    }
    // The parked days, sorted.
    std::vector<std::int64_t> parkedDays() const
    {
        std::vector<std::int64_t> days;
        auto queue = m_container / "pending-actions";
        // The queue directory need not exist before a press is parked, so a missing one counts as
        // no days and is not an error.
        if (!std::filesystem::exists(queue))
            return days;
        for (auto& entry : std::filesystem::directory_iterator(queue)) {
            std::ifstream stream(entry.path());
            // Each entry in the queue has to be a complete JSON document. An empty or cut-off file
            // makes the parse throw, which fails the calling test.
            auto record = nlohmann::json::parse(stream);
            EXPECT_EQ(record["habitID"], pressedHabit);
            days.push_back(record["day"].get<std::int64_t>());
        }
        // Directory iteration has no set order, so the days are sorted to allow comparison with a
        // fixed list.
        std::sort(days.begin(), days.end());
        return days;
    }
    const TemporaryDirectory& container() const { return m_container; }

private:
    TemporaryDirectory m_container;
};

} // namespace

TEST(PressCommand, parks_any_signed_64_bit_day_in_either_spelling)
{
    PressFixture fixture;
    // The values cover both ends of the 64-bit range, zero and a negative day. In the separate
    // form -5 begins with a dash and must still be read as the value of --day, not as another
    // option.
    for (auto arguments :
         {std::vector<std::string>{"--habit", pressedHabit, "--day", "-5"},
          std::vector<std::string>{"--day=-5", "--habit=1b4e28ba-2fa1-11d2-883f-0016d3cca427"},
          std::vector<std::string>{"--habit", pressedHabit, "--day", "-9223372036854775808"},
          std::vector<std::string>{"--habit", pressedHabit, "--day", "9223372036854775807"},
          std::vector<std::string>{"--habit", pressedHabit, "--day", "0"}}) {
        auto outcome = fixture.press(arguments);
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
        EXPECT_TRUE(outcome.standardOutput.empty());
    }
    // Five runs give five entries. The two presses for day -5 are the same habit in two spellings,
    // and neither replaces the other.
    EXPECT_EQ(fixture.parkedDays(),
              (std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::min(), -5, -5, 0,
                                         std::numeric_limits<std::int64_t>::max()}));
}

TEST(PressCommand, rejects_a_missing_or_malformed_option_and_parks_nothing)
{
    PressFixture fixture;
    // 9223372036854775808 is one more than the largest signed 64-bit value, so it must be refused
    // and not wrapped or clamped. 1.5 and 5x begin with a valid number, which shows that the whole
    // text has to parse.
    for (auto arguments :
         {std::vector<std::string>{"--habit", pressedHabit}, std::vector<std::string>{"--day", "1"},
          std::vector<std::string>{"--habit", pressedHabit, "--day", "9223372036854775808"},
          std::vector<std::string>{"--habit", pressedHabit, "--day", "1.5"},
          std::vector<std::string>{"--habit", pressedHabit, "--day", "5x"},
          std::vector<std::string>{"--habit", pressedHabit, "--day", ""},
          std::vector<std::string>{"--habit", pressedHabit, "--day", "1", "extra"},
          std::vector<std::string>{"--habit", pressedHabit, "--day"}}) {
        auto outcome = fixture.press(arguments);
        EXPECT_EQ(outcome.exitStatus, 2) << arguments.back();
        EXPECT_NE(outcome.standardError.find("Usage: tavrin-widget press"), std::string::npos);
    }
    EXPECT_TRUE(fixture.parkedDays().empty());
}

TEST(PressCommand, a_habit_that_is_no_uuid_completes_without_parking)
{
    PressFixture fixture;
    // Unlike a malformed day, a habit that is no UUID ends with status 0 and a message on standard
    // error. The queue directory is not even created.
    auto outcome = fixture.press({"--habit", "water", "--day", "1"});
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_NE(outcome.standardError.find("not a UUID"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(fixture.container() / "pending-actions"));
}

TEST(PressCommand, a_press_that_cannot_be_parked_says_why_and_fails)
{
    // The shell sets the limit and the ignored signal, and both stay in force across exec. The
    // word sh fills $0, so "$@" starts with the program itself.
    PressFixture fixture;
    // No file may grow past 0 bytes, and the signal for it is ignored: the
    // write itself fails, as on a full disk.
    auto outcome = runProcess("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 0; exec \"$@\"", "sh",
                                          widgetProgram(), "press", "--container",
                                          fixture.container().path().string(), "--habit",
                                          pressedHabit, "--day", "1"});
    EXPECT_EQ(outcome.exitStatus, 3) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("tavrin-widget press: Could not park a widget press: "),
              std::string::npos)
        << outcome.standardError;
    // This also rules out an empty file left in the queue by the failed write, since parkedDays
    // could not parse it.
    EXPECT_TRUE(fixture.parkedDays().empty());

    // A queue that is no directory is a container that cannot be used.
    PressFixture plainQueue;
    plainQueue.container().write("pending-actions", "not a directory");
    outcome = plainQueue.press({"--habit", pressedHabit, "--day", "1"});
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_NE(outcome.standardError.find("Not a directory"), std::string::npos)
        << outcome.standardError;
}

TEST(PressCommand, a_container_that_cannot_be_used_is_named_and_nothing_is_parked)
{
    TemporaryDirectory work;
    work.write("file", "");
    // Opening a fifo can block until the other end is opened, so the command has to refuse it
    // without hanging.
    ASSERT_EQ(::mkfifo((work / "fifo").c_str(), 0600), 0);
    // The link points to itself, so resolving it ends in an error and never reaches a directory.
    std::filesystem::create_directory_symlink(work / "loop", work / "loop");
    for (const char* name : {"missing", "file", "fifo", "loop"}) {
        const auto container = (work / name).string();
        auto outcome = runProcess(widgetProgram(), {"press", "--container", container, "--habit",
                                                    pressedHabit, "--day", "1"});
        EXPECT_EQ(outcome.exitStatus, 2) << name;
        EXPECT_NE(outcome.standardError.find("cannot use the container " + container + ": "),
                  std::string::npos)
            << outcome.standardError;
    }
    // The command must not create a missing container, since a mistyped path would then take
    // presses that nobody reads.
    EXPECT_FALSE(std::filesystem::exists(work / "missing"));
}
