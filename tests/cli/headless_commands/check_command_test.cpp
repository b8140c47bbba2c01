/*
 * Runs the check command on good, damaged and unreadable snapshots and compares its output and
 * exit status. Damaged copies are made by changing the example in memory and writing it to a
 * temporary directory, so the example itself stays as it is. The statuses separate three outcomes:
 * 0 for a snapshot that can be used, even with a warning, 1 for one whose content is wrong, and 2
 * when the arguments, the container or the file keep the command from judging anything.
 */
#include "core/foundation/file_reading.hpp"
#include "support/files.hpp"
#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

using namespace tavrin;
using namespace tavrin::testing;
using nlohmann::json;

namespace {

// Parses the file anew on each call, so a caller can damage its copy without affecting the next
// one. The file has to be readable, as the result is dereferenced unchecked.
json example()
{
    return json::parse(*readRegularFile(exampleSnapshotPath));
}

ProcessResult check(const std::vector<std::string>& arguments)
{
    return runProcess(widgetProgram(), arguments);
}

} // namespace

TEST(CheckCommand, the_example_snapshot_passes_with_a_one_line_summary)
{
    auto result = check({"check", exampleSnapshotPath});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput,
              "day 20150, validUntil 2100-01-01T00:00:00Z, 6 habits, 7 week days\n");
    EXPECT_EQ(result.standardError, "");
}

TEST(CheckCommand, a_broken_copy_fails_with_the_first_offending_place_and_the_reason)
{
    struct Case {
        std::function<void(json&)> breakIt;
        std::string message;
    };
    // Each change breaks one place, and the message gives the path to it from the root "$", with
    // list positions counted from zero. A missing key is reported at the path it would have had.
    // "Check" fails because the kinds are compared with their case.
    const Case cases[] = {
        {[](json& document) { document["habits"][2].erase("lastSeven"); },
         "$.habits[2].lastSeven: missing key"},
        {[](json& document) { document["habits"][0]["kind"] = "Check"; },
         "$.habits[0].kind: \"Check\" is not one of check, count, duration, avoid"},
        {[](json& document) { document["done"] = 2.5; }, "$.done: 2.5 is not a whole number"},
        {[](json& document) { document["week"][6]["isToday"] = nullptr; },
         "$.week[6].isToday: expected true or false, found null"},
    };
    TemporaryDirectory directory;
    for (auto& c : cases) {
        // A fresh copy for each case keeps the earlier damage out; otherwise the first fault would
        // be reported again and again.
        auto document = example();
        c.breakIt(document);
        auto file = directory.write("broken.json", document.dump(2));
        auto result = check({"check", file.string()});
        EXPECT_EQ(result.exitStatus, 1) << c.message;
        EXPECT_EQ(result.standardError, c.message + "\n");
        EXPECT_EQ(result.standardOutput, "");
    }
    auto text = directory.write("text.json", "{\"day\": 20150, oops}");
    auto result = check({"check", text.string()});
    EXPECT_EQ(result.exitStatus, 1);
    // Just the start is compared, since the text in the brackets describes the syntax error in
    // detail.
    EXPECT_TRUE(result.standardError.starts_with("$: not JSON (")) << result.standardError;
}

TEST(CheckCommand, checks_the_containers_snapshot_when_no_file_is_named)
{
    TemporaryDirectory container;
    container.write("widget-snapshot.json", *readRegularFile(exampleSnapshotPath));
    // Here the option and its value are two arguments, while the cases below join them with "=".
    // Both forms have to work.
    auto result = check({"check", "--container", container.path().string()});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.standardOutput.starts_with("day 20150,"));

    struct Case {
        std::filesystem::path container;
        std::string reason;
    };
    // An empty file inside the container serves as a path that exists but is no directory.
    const auto plainFile = container.write("plain", "");
    const Case cases[] = {
        {container / "absent", "does not exist"},
        {plainFile, "is not a directory"},
    };
    for (auto& c : cases) {
        result = check({"check", "--container=" + c.container.string()});
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.standardError, "tavrin-widget check: the container " +
                                            c.container.string() + " " + c.reason + "\n");
    }
}

TEST(CheckCommand, a_key_written_twice_is_read_first_and_warned_about)
{
    TemporaryDirectory directory;
    std::string twice = *readRegularFile(exampleSnapshotPath);
    const std::string warning = "tavrin-widget check: warning: the key \"day\" appears more than "
                                "once in one object; the widget reads the first value, many other "
                                "JSON readers the last\n";
    // A later value the widget would refuse does not count: only the first is read.
    twice.replace(twice.find("\"day\": 20150"), 12, R"("day": 7, "day": null)");
    auto file = directory.write("twice.json", twice);
    auto result = check({"check", file.string()});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.standardOutput.starts_with("day 7,")) << result.standardOutput;
    EXPECT_EQ(result.standardError, warning);

    auto document = example();
    // A key the format does not know, holding a list of objects, shows that the search for
    // repeated keys goes into parts that the widget itself does not read.
    document["habits"][0]["mine"] = json::array({json::object(), json::object()});
    auto nested = document.dump();
    // The repeated key has to be put in as text, because a json object keeps one value per key.
    // Without indentation an empty object is written as "{}", so these two characters can be
    // swapped for the new object.
    nested.replace(nested.find("{}"), 2, R"({"day": 1, "day": 2})");
    file = directory.write("nested.json", nested);
    result = check({"check", file.string()});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError, warning);
}

TEST(CheckCommand, usage_errors_and_unreadable_files_exit_with_two)
{
    TemporaryDirectory directory;
    // Opening a FIFO for reading normally waits for a writer, and there is none. The command
    // therefore has to refuse it instead of hanging. Without the FIFO the case below would test a
    // missing file, hence the ASSERT.
    ASSERT_EQ(::mkfifo((directory / "fifo.json").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // The first three cases name something that cannot be read as a file, the others are mistakes
    // in the arguments. An option without a value and one with an empty value get different
    // messages.
    const Case cases[] = {
        {{"check", (directory / "missing.json").string()}, "cannot read"},
        {{"check", (directory / "fifo.json").string()}, "Not a regular file"},
        {{"check", directory.path().string()}, "Is a directory"},
        {{"check", exampleSnapshotPath, exampleSnapshotPath}, "more than one file"},
        {{"check", "--frobnicate", exampleSnapshotPath}, "unknown option --frobnicate"},
        {{"check", "--container"}, "--container needs a value"},
        {{"check", "--container", ""}, "--container \"\": an empty path names no container"},
    };
    for (auto& c : cases) {
        auto result = check(c.arguments);
        EXPECT_EQ(result.exitStatus, 2) << c.error;
        // The expected text is a part of the message, so what stands around it, such as the path,
        // is left open.
        EXPECT_NE(result.standardError.find(c.error), std::string::npos) << result.standardError;
    }
}

TEST(CheckCommand, help_describes_the_command_and_its_exit_statuses)
{
    auto result = check({"check", "--help"});
    EXPECT_EQ(result.exitStatus, 0);
    // The first line is compared to its end, so a new option in the usage line has to be added
    // here as well.
    EXPECT_TRUE(
        result.standardOutput.starts_with("Usage: tavrin-widget check [--container DIR] [FILE]\n"));
    EXPECT_NE(result.standardOutput.find("Exit status"), std::string::npos);
}
