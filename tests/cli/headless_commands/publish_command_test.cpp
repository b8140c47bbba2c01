/*
 * Runs the widget program's publish command and checks that a valid snapshot document reaches the
 * container byte for byte, and that a refused one leaves the container as it was. PublishFixture
 * feeds the command from a path or through standard input and reads back the published file. The
 * tests that expect a refusal first publish a good snapshot, so a later comparison shows whether
 * it was touched. Status 1 is for a document that does not decode, 2 for input or a container that
 * cannot be used, and 3 for a failure to put the file in place.
 */
#include "core/foundation/file_reading.hpp"
#include "core/storage/snapshot_publisher.hpp"
#include "support/files.hpp"
#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tavrin;
using namespace tavrin::testing;

namespace {

// No widget host can hear the reload: the commands must not depend on one.
class PublishFixture {
public:
    ProcessResult publish(const std::string& source) const
    {
        return runProcess(widgetProgram(), {"publish", "--container", container().string(), source},
                          noSessionBus);
    }
    // `publish -` with `file` as standard input.
    ProcessResult publishFromStandardInput(const std::filesystem::path& file) const
    {
        // The program, container and file are passed as $0, $1 and $2 and quoted in the script, so
        // spaces in a path do no harm. With exec the program replaces the shell, and the exit
        // status seen is its own.
        return runProcess("/bin/sh",
                          {"-c", "exec \"$0\" publish --container \"$1\" - < \"$2\"",
                           widgetProgram(), container().string(), file.string()},
                          noSessionBus);
    }
    // Only a path: the fixture does not create the directory, so the first publish into it has to.
    std::filesystem::path container() const { return m_root / "container"; }
    Result<std::string> snapshot() const
    {
        return readRegularFile(container() / "widget-snapshot.json");
    }
    const TemporaryDirectory& root() const { return m_root; }

private:
    TemporaryDirectory m_root;
};

} // namespace

TEST(PublishCommand, publishes_a_file_or_standard_input_unchanged_and_prints_nothing)
{
    PublishFixture fixture;
    auto result = fixture.publish(exampleSnapshotPath);
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(fixture.snapshot(), readRegularFile(exampleSnapshotPath));

    auto document = *readRegularFile(exampleSnapshotPath);
    // Position 1 is just after the opening brace, so this adds a key the snapshot model does not
    // know. If the command wrote a re-encoded snapshot, the key and the spacing could be lost; the
    // comparison below needs the very same text.
    document.insert(1, "\"mine\": [1, 2],");
    auto file = fixture.root().write("with-extra-key.json", document);
    result = fixture.publishFromStandardInput(file);
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(fixture.snapshot(), document);

    // The check command accepts the container too, so an unknown key does not stop a reader
    // either.
    auto check =
        runProcess(widgetProgram(), {"check", "--container", fixture.container().string()});
    EXPECT_EQ(check.exitStatus, 0) << check.standardError;
}

TEST(PublishCommand, a_snapshot_that_cannot_be_placed_is_a_system_failure)
{
    PublishFixture fixture;
    // A directory in the snapshot's place: the rename over it fails.
    fixture.root().write("container/widget-snapshot.json/in-the-way", "");
    auto result = fixture.publish(exampleSnapshotPath);
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_NE(result.standardError.find("widget-snapshot.json"), std::string::npos)
        << result.standardError;
    EXPECT_TRUE(std::filesystem::is_directory(fixture.container() / "widget-snapshot.json"));
}

TEST(PublishCommand, a_document_that_does_not_decode_is_told_as_check_tells_it_and_not_written)
{
    PublishFixture fixture;
    // Puts a good snapshot in place first, so the loop can show that a refused document does not
    // replace it.
    ASSERT_EQ(fixture.publish(exampleSnapshotPath).exitStatus, 0);
    auto broken = fixture.root().write("broken.json", "{\"day\": 1}");
    for (auto result :
         {fixture.publish(broken.string()), fixture.publishFromStandardInput(broken)}) {
        EXPECT_EQ(result.exitStatus, 1);
        // The message is compared with what check prints for the same file, so the two commands
        // cannot come to word the error differently.
        EXPECT_EQ(result.standardError,
                  runProcess(widgetProgram(), {"check", broken.string()}).standardError);
        EXPECT_EQ(result.standardError, "$.validUntil: missing key\n");
        EXPECT_EQ(fixture.snapshot(), readRegularFile(exampleSnapshotPath));
    }
}

TEST(PublishCommand, refuses_what_cannot_be_read_or_used_with_two_and_leaves_the_container)
{
    PublishFixture fixture;
    ASSERT_EQ(fixture.publish(exampleSnapshotPath).exitStatus, 0);
    const auto& root = fixture.root();
    // Reading a fifo that has no writer would wait for ever, so the command must look at the file
    // type first.
    ASSERT_EQ(::mkfifo((root / "fifo.json").c_str(), 0600), 0);
    auto large = root.write("large.json", "");
    // One byte over the limit is the smallest size that must be refused. Resizing gets there
    // without writing the contents.
    std::filesystem::resize_file(large, maximumSnapshotDocumentSize + 1);
    auto plain = root.write("plain", "not a directory");

    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--container", fixture.container().string(), (root / "fifo.json").string()},
         "Not a regular file"},
        {{"--container", fixture.container().string(), root.path().string()}, "Is a directory"},
        {{"--container", fixture.container().string(), (root / "missing.json").string()},
         "No such file or directory"},
        {{"--container", fixture.container().string(), large.string()},
         "is larger than 16 MiB, the most a snapshot may be"},
        {{"--container", plain.string(), exampleSnapshotPath}, "Not a directory"},
        {{"--container", fixture.container().string()}, "no file given"},
        {{"--container", fixture.container().string(), exampleSnapshotPath, exampleSnapshotPath},
         "more than one file"},
    };
    for (auto& c : cases) {
        auto arguments = c.arguments;
        arguments.insert(arguments.begin(), "publish");
        auto result = runProcess(widgetProgram(), arguments, noSessionBus);
        EXPECT_EQ(result.exitStatus, 2) << c.error;
        EXPECT_NE(result.standardError.find(c.error), std::string::npos) << result.standardError;
        // Counts the lines of the error text, less one if a usage line is present. A message alone
        // gives 1 - 0 and a message with usage gives 2 - 1, so both must come to exactly one line
        // of explanation.
        EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n') -
                      (result.standardError.find("Usage:") != std::string::npos ? 1 : 0),
                  1)
            << result.standardError;
    }
    // Checked after all the cases: neither the published snapshot nor the plain file given as a
    // container has changed.
    EXPECT_EQ(fixture.snapshot(), readRegularFile(exampleSnapshotPath));
    EXPECT_EQ(readRegularFile(plain), "not a directory");
}

TEST(PublishCommand, help_describes_the_command_its_limit_and_exit_statuses)
{
    auto result = runProcess(widgetProgram(), {"publish", "--help"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.standardOutput.starts_with(
        "Usage: tavrin-widget publish [--container DIR] [--no-reload] FILE|-\n"));
    // Shifting right by 20 divides by 1048576, so 16777216 bytes become "16 MiB". Working it out
    // from the constant ties the help text to the limit in force.
    auto limit = std::to_string(maximumSnapshotDocumentSize >> 20) + " MiB";
    EXPECT_NE(result.standardOutput.find(limit), std::string::npos);
    EXPECT_NE(result.standardOutput.find("Exit status"), std::string::npos);
}
