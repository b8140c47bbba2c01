/*
 * Runs the widget program's pending command as a child process on a temporary container and checks
 * what it prints, how it exits and which files remain. The tests park files through
 * PendingFixture, with text from pressFile or raw text that is no press, then list or remove
 * through pending() and look at the disk with parked(). Status 0 stands for success, 1 for an id
 * that matched no press, 2 for refused arguments or an unusable queue, and 3 for a press file that
 * could not be removed.
 */
#include "core/foundation/lossless_text.hpp"
#include "core/model/pending_widget_action_coding.hpp"
#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tavrin;
using namespace tavrin::testing;

namespace {

const char* const parkedHabit = "5B1E3A4C-0D2F-4E6A-9B8C-7D6E5F4A3B2C";
const char* const first = "AAAAAAAA-0000-4000-8000-000000000001";
const char* const second = "BBBBBBBB-0000-4000-8000-000000000002";

// Builds the text of a press with the same coding header the model provides, so no test spells the
// format by hand. The id and the date must both parse, since each result is dereferenced without a
// check. The default day is the 20150 seen in the expected rows.
std::string pressFile(const char* id, const char* requestedAt, std::int64_t day = 20150)
{
    return *encodePendingWidgetAction({*UUID::parse(id), *UUID::parse(parkedHabit), day,
                                       PendingWidgetAction::Kind::primary,
                                       *parseInternetDate(requestedAt)});
}

class PendingFixture {
public:
    ProcessResult pending(std::vector<std::string> arguments) const
    {
        // The subcommand and container go in front, so a caller passes only what follows them,
        // such as {"--remove", first}. With {} the command gets no further option and prints the
        // plain listing.
        arguments.insert(arguments.begin(),
                         {"pending", "--container", m_container.path().string()});
        return runProcess(widgetProgram(), arguments);
    }
    void park(std::string_view name, std::string_view contents) const
    {
        // The name is free and need not match the id inside the file, which lets the tests tell
        // removal by id from removal by name. Until the first call a fixture has no queue, and the
        // empty-list test relies on that.
        m_container.write("pending-actions/" + std::string(name), contents);
    }
    bool parked(std::string_view name) const
    {
        return std::filesystem::exists(m_container / "pending-actions" / name);
    }
    const TemporaryDirectory& container() const { return m_container; }

private:
    TemporaryDirectory m_container;
};

} // namespace

TEST(PendingCommand, lists_the_presses_in_the_readers_order_with_their_files)
{
    PendingFixture fixture;
    // The press parked first has the smaller id but the later time, 08:15:02 against 08:15:01.
    // Neither parking order nor id order therefore gives the listing expected below, where the
    // older press comes first.
    fixture.park("later.json", pressFile(first, "2025-03-01T08:15:02Z"));
    fixture.park("earlier.json", pressFile(second, "2025-03-01T08:15:01Z", -3));
    // An empty object lacks the fields of a press. Such a file is left out of both listings and
    // does not turn the exit status into a failure.
    fixture.park("broken.json", "{}");

    auto plain = fixture.pending({});
    EXPECT_EQ(plain.exitStatus, 0) << plain.standardError;
    // A row holds the id, habit, day, kind, request time and file name, parted by spaces. The file
    // name comes last, so spaces inside it cannot shift the other fields.
    EXPECT_EQ(plain.standardOutput,
              fmt::format("{} {} -3 primary 2025-03-01T08:15:01Z earlier.json\n"
                          "{} {} 20150 primary 2025-03-01T08:15:02Z later.json\n",
                          second, parkedHabit, first, parkedHabit));

    auto listing = fixture.pending({"--json"});
    EXPECT_EQ(listing.exitStatus, 0) << listing.standardError;
    // Both sides are parsed before they are compared, so spacing and key order do not matter,
    // while the order of the array does. The doubled braces are fmt's way to write a single one.
    EXPECT_EQ(nlohmann::json::parse(listing.standardOutput),
              nlohmann::json::parse(fmt::format(R"([
        {{"id": "{}", "habitID": "{}", "day": -3, "kind": "primary",
          "requestedAt": "2025-03-01T08:15:01Z", "file": "earlier.json"}},
        {{"id": "{}", "habitID": "{}", "day": 20150, "kind": "primary",
          "requestedAt": "2025-03-01T08:15:02Z", "file": "later.json"}}])",
                                                second, parkedHabit, first, parkedHabit)));
}

TEST(PendingCommand, names_that_are_not_plain_text_are_listed_on_one_line_and_kept_whole)
{
    // Each name ends in ".json", as every press file's must.
    struct Case {
        // The bytes of the file name on disk, which must come back unchanged from the JSON
        // listing.
        std::string name;
        // The same name as the plain listing prints it, with control bytes and bytes outside UTF-8
        // as \x and two hex digits.
        std::string shown;
        // Whether the name is valid UTF-8. If it is not, a JSON string cannot hold it, and the
        // listing has to add a base64 form.
        bool utf8;
    };
    // The first name has a newline followed by what looks like a complete row, so printed raw it
    // would pass for a second press; its byte 0a must come out as \x0a. The second holds a
    // terminal control sequence. The third has a lone e9 byte, which is not valid UTF-8. In the
    // last a backslash is doubled, so a literal one cannot be mistaken for the start of an escape.
    const Case cases[] = {
        {fmt::format("x\n{} {} 1 primary 2025-03-01T08:15:01Z y.json", second, parkedHabit),
         fmt::format("x\\x0a{} {} 1 primary 2025-03-01T08:15:01Z y.json", second, parkedHabit),
         true},
        {"\x1b]0;title\x07.json", "\\x1b]0;title\\x07.json", true},
        {"caf\xe9.json", "caf\\xe9.json", false},
        {"back\\slash.json", "back\\\\slash.json", true},
    };
    for (const auto& [name, shown, utf8] : cases) {
        // A new container for each name keeps the listing to one press, which the exact match and
        // at(0) below both need.
        PendingFixture fixture;
        fixture.park(name, pressFile(first, "2025-03-01T08:15:02Z"));

        auto plain = fixture.pending({});
        EXPECT_EQ(plain.exitStatus, 0) << plain.standardError;
        EXPECT_EQ(plain.standardOutput, fmt::format("{} {} 20150 primary 2025-03-01T08:15:02Z {}\n",
                                                    first, parkedHabit, shown));

        auto listing = fixture.pending({"--json"});
        // This stops the test on failure, because the output of a failed run may not parse as
        // JSON.
        ASSERT_EQ(listing.exitStatus, 0) << shown << ": " << listing.standardError;
        const auto press = nlohmann::json::parse(listing.standardOutput).at(0);
        if (utf8) {
            // JSON has its own escaping, so the parsed string equals the raw name without the \x
            // forms of the plain listing.
            EXPECT_EQ(press["file"], name);
            EXPECT_FALSE(press.contains("fileBase64"));
        } else {
            // These three bytes are U+FFFD, the replacement character. The readable field is lossy
            // here, so the exact bytes have to come from fileBase64.
            EXPECT_NE(press["file"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos);
            EXPECT_EQ(press["fileBase64"], base64Encoded(name));
        }

        // Removal takes the id, so a user can clear a press whose file name is hard to type.
        auto removal = fixture.pending({"--remove", first});
        EXPECT_EQ(removal.exitStatus, 0) << removal.standardError;
        EXPECT_FALSE(fixture.parked(name)) << shown;
    }
}

TEST(PendingCommand, one_press_in_two_files_is_listed_twice_and_removed_once)
{
    // A copy a backup tool left beside the press: the widget applies both.
    PendingFixture fixture;
    // The two files hold the same id under different names. The listing counts files and gives two
    // entries, while one id given to --remove has to clear both.
    fixture.park("copy.json", pressFile(first, "2025-03-01T08:15:02Z"));
    fixture.park("copy (1).json", pressFile(first, "2025-03-01T08:15:02Z"));
    auto listing = fixture.pending({"--json"});
    ASSERT_EQ(listing.exitStatus, 0) << listing.standardError;
    EXPECT_EQ(nlohmann::json::parse(listing.standardOutput).size(), 2U);

    auto removal = fixture.pending({"--remove", first});
    EXPECT_EQ(removal.exitStatus, 0) << removal.standardError;
    EXPECT_FALSE(fixture.parked("copy.json"));
    EXPECT_FALSE(fixture.parked("copy (1).json"));
}

TEST(PendingCommand, a_press_that_cannot_be_removed_is_named_and_a_system_failure)
{
    PendingFixture fixture;
    fixture.park("stuck.json", pressFile(first, "2025-03-01T08:15:02Z"));
    fixture.park("free.json", pressFile(second, "2025-03-01T08:15:02Z"));
    // An immutable file cannot be unlinked, not even by root.
    const auto stuck = (fixture.container() / "pending-actions/stuck.json").string();
    // Setting the flag needs privileges as well as support from the file system, so a failure here
    // skips the test.
    if (runProcess("/usr/bin/chattr", {"+i", stuck}).exitStatus != 0)
        GTEST_SKIP() << "this file system keeps no immutable flag";
    // Two ids are given so that the one that fails can be seen not to keep the other from being
    // removed. The flag is cleared straight after the run, ahead of the checks, because an
    // immutable file would also resist the removal of its directory.
    auto result = fixture.pending({"--remove", first, second});
    (void)runProcess("/usr/bin/chattr", {"-i", stuck});
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_NE(result.standardError.find("tavrin-widget pending: cannot remove stuck.json: "),
              std::string::npos)
        << result.standardError;
    EXPECT_TRUE(fixture.parked("stuck.json"));
    EXPECT_FALSE(fixture.parked("free.json"));
}

TEST(PendingCommand, no_container_or_no_queue_is_an_empty_list)
{
    PendingFixture fixture;
    // The first path is a container that exists but has no queue, the second a container that does
    // not exist. Both count as having no presses rather than as errors.
    for (auto container : {fixture.container().path(), fixture.container() / "absent"}) {
        auto result =
            runProcess(widgetProgram(), {"pending", "--container", container.string(), "--json"});
        EXPECT_EQ(result.exitStatus, 0) << result.standardError;
        // With --json an empty queue still yields a complete document, so a parser has something
        // to read. The plain listing prints nothing at all.
        EXPECT_EQ(result.standardOutput, "[]\n");
        result = runProcess(widgetProgram(), {"pending", "--container", container.string()});
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.standardOutput, "");
    }
}

TEST(PendingCommand, removes_by_decoded_id_in_either_case_and_names_ids_that_matched_nothing)
{
    PendingFixture fixture;
    fixture.park("one.json", pressFile(first, "2025-03-01T08:15:02Z"));
    fixture.park("two.json", pressFile(second, "2025-03-01T08:15:02Z"));
    // This file is named after the second id but does not decode as a press. It must outlive the
    // removal of that id, which shows that ids are read from the contents and not from file names.
    fixture.park(std::string(second) + ".json", "{\"id\": \"not this one\"}");

    // The lower-case spelling of the first id, to show that ids are compared as UUIDs and not as
    // text.
    auto result = fixture.pending({"--remove", "aaaaaaaa-0000-4000-8000-000000000001"});
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput + result.standardError, "");
    EXPECT_FALSE(fixture.parked("one.json"));

    const char* unknown = "CCCCCCCC-0000-4000-8000-000000000003";
    // The unknown id comes first, yet the known one is still removed. Status 1 therefore does not
    // mean that nothing was changed.
    result = fixture.pending({"--remove", unknown, second});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError,
              fmt::format("tavrin-widget pending: no parked press has the id {}\n", unknown));
    EXPECT_FALSE(fixture.parked("two.json"));
    EXPECT_TRUE(fixture.parked(std::string(second) + ".json"));
}

TEST(PendingCommand, refuses_bad_ids_and_unreadable_queues_with_two_and_removes_nothing)
{
    PendingFixture fixture;
    fixture.park("one.json", pressFile(first, "2025-03-01T08:15:02Z"));
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // In the first case a valid id stands before the bad one. If ids were acted on as they were
    // read, one.json would be gone by the check after the loop.
    const Case cases[] = {
        {{"--remove", first, "water"}, "\"water\" is not a UUID; nothing was removed"},
        {{"--remove"}, "--remove needs at least one ID"},
        {{"--remove", "--json", first}, "--json"},
        {{first}, "unexpected argument"},
    };
    for (auto& c : cases) {
        auto result = fixture.pending(c.arguments);
        EXPECT_EQ(result.exitStatus, 2) << c.error;
        EXPECT_NE(result.standardError.find(c.error), std::string::npos) << result.standardError;
    }
    EXPECT_TRUE(fixture.parked("one.json"));

    // A missing queue is an empty list, but a plain file in its place is an error for listing and
    // removal alike.
    PendingFixture plainQueue;
    plainQueue.container().write("pending-actions", "a plain file");
    for (auto arguments : {std::vector<std::string>{}, std::vector<std::string>{"--json"},
                           std::vector<std::string>{"--remove", first}}) {
        auto result = plainQueue.pending(arguments);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_NE(result.standardError.find("Not a directory"), std::string::npos)
            << result.standardError;
        EXPECT_EQ(result.standardOutput, "");
    }
}

TEST(PendingCommand, help_describes_listing_removal_and_exit_statuses)
{
    auto result = runProcess(widgetProgram(), {"pending", "--help"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(
        result.standardOutput.starts_with("Usage: tavrin-widget pending [--container DIR]"));
    EXPECT_NE(result.standardOutput.find("--remove"), std::string::npos);
    EXPECT_NE(result.standardOutput.find("Exit status"), std::string::npos);
}
