// The `tavrin` program as a user runs it: in a data directory and a
// container of its own, at a fixed time in UTC, with no session bus.

#include "core/model/widget_snapshot_coding.hpp"
#include "support/files.hpp"
#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

namespace tavrin::app {
namespace {

using ::tavrin::testing::ProcessResult;

// 2024-10-04, a Friday: day 20000.
constexpr std::string_view now = "2024-10-04T12:00:00Z";

// Gives each test a temporary directory with the store under `data` and the published snapshot
// under `container`, and starts the program anew for every call. What one call leaves for the next
// passes through those files, so the steps of a test build on one another and their order matters.
class TavrinCommandTest : public ::testing::Test {
protected:
    // Goes through a shell so that standard input can be redirected. The script sees the program's
    // path as `$0` and the rest as `$@`, quoted so that an argument with spaces stays whole.
    // `exec` replaces the shell, so the exit status is the program's own.
    ProcessResult tavrin(std::vector<std::string> arguments)
    {
        // Standard input is empty, as for a script: a question gets no answer.
        std::vector<std::string> shell{"-c", "exec \"$0\" \"$@\" </dev/null",
                                       TAVRIN_BUNDLE_DIR "/bin/tavrin"};
        shell.insert(shell.end(), arguments.begin(), arguments.end());
        // The shared options right after the command, so that they never
        // stand in for a value an option of the case lacks.
        if (!arguments.empty() && !arguments.front().starts_with("-")) {
            // A call that begins with an option, such as `--help` alone, gets none of these.
            std::vector<std::string> shared{"--container", (directory / "container").string()};
            // A test that passes its own `--now` keeps it; the others run at noon on day 20000.
            if (std::ranges::find(arguments, "--now") == arguments.end())
                shared.insert(shared.end(), {"--now", std::string(now)});
            // `-c`, the script and the program's path take indexes 0 to 2 and the command 3, so
            // index 4 is the place right after the command: `list --all` becomes `list --container
            // ... --now ... --all`.
            shell.insert(shell.begin() + 4, shared.begin(), shared.end());
        }
        // `auto` makes a copy, so the entries added here do not pile up in the shared constant.
        auto environment = ::tavrin::testing::noSessionBus;
        environment.push_back("XDG_DATA_HOME=" + (directory / "data").string());
        // Keeps the day boundaries from following the time zone of the machine that runs the
        // tests.
        environment.push_back("TZ=UTC");
        return ::tavrin::testing::runProcess("/bin/sh", shell, environment);
    }

    // Reads the file afresh on each call. A snapshot kept in a variable does not follow later
    // commands, so tests call this again after a change.
    WidgetSnapshot published()
    {
        auto snapshot = decodeWidgetSnapshot(
            ::tavrin::testing::contentsOf(directory / "container/widget-snapshot.json"));
        // `EXPECT` because `ASSERT` returns without a value and so does not compile in a function
        // that returns one.
        EXPECT_TRUE(snapshot.has_value());
        return snapshot.value_or(WidgetSnapshot{});
    }

    ::tavrin::testing::TemporaryDirectory directory;
};

// By example: 2 is for a command line that makes no sense or holds an impossible value, 1 for a
// well-formed request that is refused, often because of what the store holds. Status 3, for system
// failures, has its own tests below.
TEST_F(TavrinCommandTest, exit_statuses_follow_the_projects_table)
{
    // The cases below need this habit, to collide with its name or to be refused for its kind;
    // without it they would fail because the habit is unknown.
    ASSERT_EQ(tavrin({"add", "Read"}).exitStatus, 0);
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string message; // on stderr
    };
    // Names are compared without regard to case, so "READ" collides with "Read". Day 20001 is the
    // day after the fixed time, and 30 February does not exist. `remove` without `--yes` gets no
    // answer from the empty input and so deletes nothing.
    const Case cases[] = {
        {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
        {{"add"}, 2, "missing NAME"},
        {{"add", "Run", "--kind", "bogus"}, 2, "--kind: \"bogus\" is not one of"},
        {{"add", "Run", "--kind"}, 2, "--kind needs a value (KIND)"},
        {{"add", "READ"}, 1, "name: a habit called \"Read\" exists already"},
        {{"done", "Nope"}, 1, "habit: no habit is called \"Nope\""},
        {{"done", "Read", "--day", "2024-10-05"}, 2, "--day: day 20001 has not begun yet"},
        {{"done", "Read", "--day", "2024-02-30"}, 2, "--day: \"2024-02-30\" is neither"},
        {{"done", "Read", "--amount", "2"}, 1, "takes no --amount"},
        {{"slip", "Read"}, 1, "is not an avoid habit"},
        {{"day-start", "24"}, 2, "HOUR: \"24\" is not a whole hour from 0 to 23"},
        {{"remove", "Read"}, 1, "nothing was removed"},
        {{"list", "--now", "yesterday"}, 2, "--now: \"yesterday\" is not an internet date-time"},
    };
    for (const auto& example : cases) {
        auto result = tavrin(example.arguments);
        EXPECT_EQ(result.exitStatus, example.exitStatus) << example.message;
        EXPECT_NE(result.standardError.find(example.message), std::string::npos)
            << result.standardError;
    }
    // The habit is still listed after all the refusals, the one of `remove` included.
    EXPECT_NE(tavrin({"list"}).standardOutput.find("Read"), std::string::npos);
}

TEST_F(TavrinCommandTest, a_store_that_cannot_be_made_is_a_system_failure)
{
    // A plain file takes the directory's place, so nothing can be created below it. Unlike a
    // missing write permission, this also stops a test run as root.
    directory.write("data", "a file where the data directory should be");
    auto result = tavrin({"add", "Read"});
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_NE(result.standardError.find("/data/tavrin"), std::string::npos) << result.standardError;
}

TEST_F(TavrinCommandTest, a_damaged_database_is_named_and_left_alone)
{
    // These bytes lack the header that a SQLite file starts with, so the message expected below is
    // SQLite's own, with the path put in front.
    const auto file = directory.write("data/tavrin/habits.sqlite3", std::string(4096, 'x'));
    auto result = tavrin({"list"});
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_NE(result.standardError.find(file.string() + ": file is not a database"),
              std::string::npos)
        << result.standardError;
    // Opening must not repair or recreate the file: its bytes are as they were.
    EXPECT_EQ(::tavrin::testing::contentsOf(file), std::string(4096, 'x'));
}

TEST_F(TavrinCommandTest, every_command_and_the_overview_have_help)
{
    auto overview = tavrin({"--help"});
    EXPECT_EQ(overview.exitStatus, 0);
    EXPECT_EQ(tavrin({"--version"}).standardOutput, "tavrin " TAVRIN_VERSION "\n");
    // This list is kept by hand; a new command is covered here once its name is added.
    for (const char* command :
         {"add", "edit", "list", "today", "history", "done", "undo", "skip", "slip", "press",
          "timer", "archive", "remove", "export", "import", "publish", "day-start", "serve"}) {
        // The two spaces match the indented entry in the list of commands, not the same word
        // inside a sentence.
        EXPECT_NE(overview.standardOutput.find(std::string("  ") + command), std::string::npos);
        // The shared options end up between the command and `--help`, and required arguments are
        // absent, so help has to win over a complaint such as "missing NAME".
        auto help = tavrin({command, "--help"});
        EXPECT_EQ(help.exitStatus, 0) << command;
        EXPECT_TRUE(help.standardOutput.starts_with(std::string("Usage: tavrin ") + command))
            << help.standardOutput;
        EXPECT_NE(help.standardOutput.find("Exit status:"), std::string::npos);
    }
}

TEST_F(TavrinCommandTest, marks_change_the_day_by_kind_and_each_change_is_published)
{
    // The snapshot lists the habits in the order they are added: Water is 0, Sugar 1 and Read 2 in
    // the checks below.
    ASSERT_EQ(tavrin({"add", "Water", "--kind", "count", "--target", "3"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"add", "Sugar", "--kind", "avoid"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"add", "Read", "--kind", "duration", "--target", "20"}).exitStatus, 0);

    // The lower-case name finds "Water". An amount of 2 leaves the target of 3 unmet, so the habit
    // stays open until the next `done`.
    EXPECT_EQ(tavrin({"done", "water", "--amount", "2"}).exitStatus, 0);
    EXPECT_EQ(published().habits[0].value, 2);
    EXPECT_EQ(published().habits[0].state, WidgetHabit::State::open);
    EXPECT_EQ(tavrin({"done", "Water"}).exitStatus, 0);
    EXPECT_EQ(published().habits[0].state, WidgetHabit::State::done);
    // Water alone is complete by now; Sugar and Read are still unmarked.
    EXPECT_EQ(published().done, 1);

    // An avoid habit takes no `done`: the refusal leaves it as it was, and `slip` is the mark that
    // fits it.
    EXPECT_EQ(tavrin({"done", "Sugar"}).exitStatus, 1);
    EXPECT_EQ(tavrin({"slip", "Sugar"}).exitStatus, 0);
    EXPECT_EQ(published().habits[1].state, WidgetHabit::State::slipped);

    EXPECT_EQ(tavrin({"done", "Read", "--amount", "15"}).exitStatus, 0);
    EXPECT_EQ(published().habits[2].value, 15);
    EXPECT_EQ(tavrin({"skip", "Read"}).exitStatus, 0);
    EXPECT_EQ(published().habits[2].state, WidgetHabit::State::skipped);
    // Undo clears the day, not just the latest mark: neither the skip nor the 15 minutes recorded
    // before it remain.
    EXPECT_EQ(tavrin({"undo", "Read"}).exitStatus, 0);
    EXPECT_EQ(published().habits[2].state, WidgetHabit::State::open);
    EXPECT_EQ(published().habits[2].value, 0);
    // An avoid habit is never due, so only Water and Read count.
    EXPECT_EQ(published().due, 2);
}

TEST_F(TavrinCommandTest, press_does_what_the_widget_shows_for_a_press)
{
    ASSERT_EQ(tavrin({"add", "Stretch"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"add", "Sugar", "--kind", "avoid"}).exitStatus, 0);
    // Starting from a skipped day shows that the first press takes the mark away and does not
    // complete the habit. The presses then go from skipped to open, to done and back to open.
    ASSERT_EQ(tavrin({"skip", "Stretch"}).exitStatus, 0);
    EXPECT_EQ(tavrin({"press", "Stretch"}).exitStatus, 0);
    EXPECT_EQ(published().habits[0].state, WidgetHabit::State::open);
    EXPECT_EQ(tavrin({"press", "Stretch"}).exitStatus, 0);
    EXPECT_EQ(published().habits[0].state, WidgetHabit::State::done);
    EXPECT_EQ(tavrin({"press", "Stretch"}).exitStatus, 0);
    EXPECT_EQ(published().habits[0].state, WidgetHabit::State::open);
    // For an avoid habit the press succeeds but records nothing; it does not count as a slip.
    EXPECT_EQ(tavrin({"press", "Sugar"}).exitStatus, 0);
    EXPECT_EQ(published().habits[1].state, WidgetHabit::State::open);
}

TEST_F(TavrinCommandTest, a_past_day_can_be_mended_and_counts_in_the_history)
{
    // Added two days before now, so that yesterday is a day of its own.
    ASSERT_EQ(tavrin({"add", "Read", "--now", "2024-10-02T12:00:00Z"}).exitStatus, 0);
    EXPECT_EQ(tavrin({"done", "Read", "--day", "2024-10-03"}).exitStatus, 0);
    // The day is given by number here and by date above; both forms are accepted, and 20000 is the
    // fixed today.
    EXPECT_EQ(tavrin({"done", "Read", "--day", "20000"}).exitStatus, 0);
    auto snapshot = published();
    EXPECT_EQ(snapshot.habits[0].lastSeven.back(), "done");
    EXPECT_EQ(snapshot.habits[0].lastSeven[5], "missed");
    EXPECT_EQ(snapshot.habits[0].streak, 1);

    // A day before the habit was added counts once it is mended.
    EXPECT_EQ(tavrin({"done", "Read", "--day", "2024-09-30"}).exitStatus, 0);
    snapshot = published();
    EXPECT_EQ(snapshot.habits[0].lastSeven[3], "done");
    EXPECT_EQ(snapshot.habits[0].lastSeven[0], "none");
}

TEST_F(TavrinCommandTest, a_later_day_start_keeps_the_small_hours_in_the_day_before)
{
    ASSERT_EQ(tavrin({"add", "Read", "--now", "2024-10-02T12:00:00Z"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"day-start", "3"}).exitStatus, 0);
    // Without an hour the command prints the setting and changes nothing.
    EXPECT_EQ(tavrin({"day-start"}).standardOutput, "days begin at 03:00\n");
    // 01:30 on Saturday is still Friday, day 20000; Friday ends at 03:00.
    ASSERT_EQ(tavrin({"done", "Read", "--now", "2024-10-05T01:30:00Z"}).exitStatus, 0);
    const auto snapshot = published();
    // With days starting at midnight the same moment would belong to day 20001. The start at 3
    // also moves the end of the snapshot's validity from midnight to 03:00.
    EXPECT_EQ(snapshot.day, 20'000);
    EXPECT_EQ(formatInternetDate(snapshot.validUntil), "2024-10-05T03:00:00Z");
    EXPECT_EQ(snapshot.done, 1);
}

TEST_F(TavrinCommandTest, archive_hides_a_habit_and_remove_deletes_it_only_when_told)
{
    ASSERT_EQ(tavrin({"add", "Read"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"add", "Run"}).exitStatus, 0);
    // Archiving takes the habit out of the snapshot and the plain list, but it stays in the store:
    // `--all` shows it and `--restore` brings it back.
    EXPECT_EQ(tavrin({"archive", "Run"}).exitStatus, 0);
    EXPECT_EQ(published().habits.size(), 1u);
    EXPECT_EQ(tavrin({"list"}).standardOutput.find("Run"), std::string::npos);
    EXPECT_NE(tavrin({"list", "--all"}).standardOutput.find("Run (archived)"), std::string::npos);
    EXPECT_EQ(tavrin({"archive", "Run", "--restore"}).exitStatus, 0);
    EXPECT_EQ(published().habits.size(), 2u);

    // The question meets an empty input, which counts as a no: status 1, and the habit is still
    // listed. With `--yes` nothing is asked.
    EXPECT_EQ(tavrin({"remove", "Run"}).exitStatus, 1);
    EXPECT_NE(tavrin({"list"}).standardOutput.find("Run"), std::string::npos);
    EXPECT_EQ(tavrin({"remove", "Run", "--yes"}).exitStatus, 0);
    EXPECT_EQ(tavrin({"list"}).standardOutput.find("Run"), std::string::npos);
    EXPECT_EQ(published().habits.size(), 1u);
}

TEST_F(TavrinCommandTest, edit_changes_only_the_fields_given_and_checks_them_as_add_does)
{
    ASSERT_EQ(tavrin({"add", "Read", "--kind", "duration", "--target", "20"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"add", "Run"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"add", "Water", "--kind", "count", "--target", "8"}).exitStatus, 0);
    // Changes every field the options name in one call. Friday is among the chosen days, so the
    // habit stays due on the fixed today.
    EXPECT_EQ(tavrin({"edit", "Read", "--name", "Read a book", "--icon", "emoji:📖", "--color", "3",
                      "--target", "30", "--unit", "minutes", "--timer", "--days", "mon,fri"})
                  .exitStatus,
              0);
    const auto read = published().habits.front();
    // Compares the fields as one tuple; the weekdays are checked through `list` below.
    EXPECT_EQ(
        std::tie(read.name, read.icon, read.colorIndex, read.target, read.unit, read.usesTimer),
        std::make_tuple(std::string("Read a book"), std::string("emoji:📖"), 3, 30,
                        std::string("minutes"), true));
    EXPECT_NE(tavrin({"list"}).standardOutput.find("mon,fri"), std::string::npos);

    // Positions count from 1. One past the end means the last place: with three habits, 9 puts
    // Water third.
    EXPECT_EQ(tavrin({"edit", "Water", "--position", "1"}).exitStatus, 0);
    EXPECT_EQ(published().habits.front().name, "Water");
    EXPECT_EQ(tavrin({"edit", "Water", "--position", "9"}).exitStatus, 0);
    EXPECT_EQ(published().habits.back().name, "Water");

    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string message;
    };
    // The rules that tie target and timer to the kind hold for edits as well. A clash with another
    // habit's name gives 1 and quotes the stored spelling, "Water", while the others are faults of
    // the command line and give 2. The kind cannot be edited: `--kind` is no option here.
    const Case cases[] = {
        {{"edit", "Run"}, 2, "nothing to change: give one of --name,"},
        {{"edit", "Run", "--target", "2"}, 2, "--target: a check habit's target is 1"},
        {{"edit", "Run", "--timer"}, 2, "--timer: only a duration habit is timed"},
        {{"edit", "Run", "--name", "WATER"}, 1, "--name: a habit called \"Water\" exists"},
        {{"edit", "Run", "--position", "0"}, 2, "--position: \"0\" is not a whole number above 0"},
        {{"edit", "Run", "--kind", "count"}, 2, "unknown option --kind"},
    };
    for (const auto& example : cases) {
        auto result = tavrin(example.arguments);
        EXPECT_EQ(result.exitStatus, example.exitStatus) << example.message;
        EXPECT_NE(result.standardError.find(example.message), std::string::npos)
            << result.standardError;
    }
}

TEST_F(TavrinCommandTest, a_timer_kept_in_the_store_adds_its_whole_minutes_when_stopped)
{
    ASSERT_EQ(tavrin({"add", "Read", "--kind", "duration", "--target", "30", "--timer"}).exitStatus,
              0);
    ASSERT_EQ(tavrin({"add", "Run"}).exitStatus, 0);
    // No timer runs yet, so there is nothing to stop.
    EXPECT_EQ(tavrin({"timer", "stop", "Read"}).exitStatus, 1);
    EXPECT_EQ(tavrin({"timer", "start", "Read", "--now", "2024-10-04T11:00:00Z"}).exitStatus, 0);
    // The second start, at noon, is refused and leaves the first one running: the message gives
    // 11:00, the original start.
    auto again = tavrin({"timer", "start", "Read"});
    EXPECT_EQ(again.exitStatus, 1);
    EXPECT_NE(again.standardError.find("runs already, since 2024-10-04T11:00:00Z"),
              std::string::npos)
        << again.standardError;
    // 12 minutes and 59 seconds count 12.
    EXPECT_EQ(tavrin({"timer", "stop", "Read", "--now", "2024-10-04T11:12:59Z"}).exitStatus, 0);
    EXPECT_EQ(published().habits[0].value, 12);
    EXPECT_EQ(published().habits[0].state, WidgetHabit::State::open);

    // Started before midnight: the minutes go to the day it started on, or
    // to --day.
    ASSERT_EQ(tavrin({"timer", "start", "Read", "--now", "2024-10-03T23:30:00Z"}).exitStatus, 0);
    EXPECT_EQ(tavrin({"timer", "stop", "Read"}).exitStatus, 0);
    // Stopped at the fixed noon: from 23:30 to 12:00 is 12 hours and 30 minutes, so 750 minutes go
    // to 3 October. The value is not cut off at the target of 30.
    EXPECT_NE(tavrin({"history", "Read"}).standardOutput.find("2024-10-03 Thu  done      750/30"),
              std::string::npos)
        << tavrin({"history", "Read"}).standardOutput;
    ASSERT_EQ(tavrin({"timer", "start", "Read", "--now", "2024-10-04T11:40:00Z"}).exitStatus, 0);
    EXPECT_EQ(tavrin({"timer", "stop", "Read", "--day", "20000"}).exitStatus, 0);
    // 11:40 to 12:00 adds 20 minutes to the 12 already recorded for the day; 32 passes the target
    // of 30, so the habit is done.
    EXPECT_EQ(published().habits[0].value, 32);
    EXPECT_EQ(published().habits[0].state, WidgetHabit::State::done);

    auto untimed = tavrin({"timer", "start", "Run"});
    EXPECT_EQ(untimed.exitStatus, 1);
    EXPECT_NE(untimed.standardError.find("\"Run\" uses no timer"), std::string::npos);
    // An unknown action is a mistake in the command line, hence 2, whereas the refusals above
    // depend on the habit and give 1.
    EXPECT_EQ(tavrin({"timer", "pause", "Read"}).exitStatus, 2);
    ASSERT_EQ(tavrin({"timer", "start", "Read"}).exitStatus, 0);
    // Turning the timer off now would leave a running timer on a habit that uses none, a state
    // that `import` refuses as well.
    auto stillTimed = tavrin({"edit", "Read", "--no-timer"});
    EXPECT_EQ(stillTimed.exitStatus, 1);
    EXPECT_NE(stillTimed.standardError.find("stop it first"), std::string::npos);
}

TEST_F(TavrinCommandTest, history_shows_each_due_day_of_a_range_with_its_word)
{
    ASSERT_EQ(tavrin({"add", "Read", "--now", "2024-09-30T12:00:00Z"}).exitStatus, 0);
    ASSERT_EQ(
        tavrin({"add", "Sugar", "--kind", "avoid", "--now", "2024-10-03T12:00:00Z"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"done", "Read", "--day", "2024-10-01"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"skip", "Read", "--day", "2024-10-02"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"done", "Read"}).exitStatus, 0);
    // With no habit named, all of them are shown, each under a heading of its own.
    auto shown = tavrin({"history", "--from", "2024-10-01", "--to", "2024-10-04"});
    EXPECT_EQ(shown.exitStatus, 0);
    // A past day without a mark reads "missed" for a check but "done" for an avoid habit, whose
    // success is not slipping. Today is still "open" for Sugar, since the day is not over. Sugar's
    // rows begin on 3 October, the day it was added, although the range starts earlier.
    EXPECT_EQ(shown.standardOutput, "Read (check 1, daily)\n"
                                    "  2024-10-01 Tue  done        1/1\n"
                                    "  2024-10-02 Wed  skipped     0/1\n"
                                    "  2024-10-03 Thu  missed      0/1\n"
                                    "  2024-10-04 Fri  done        1/1\n"
                                    "Sugar (avoid 1, daily)\n"
                                    "  2024-10-03 Thu  done        0/1\n"
                                    "  2024-10-04 Fri  open        0/1\n");
    // A range that ends before it starts is a faulty argument and gives 2; an unknown habit gives
    // 1.
    EXPECT_EQ(tavrin({"history", "--from", "20000", "--to", "19999"}).exitStatus, 2);
    EXPECT_EQ(tavrin({"history", "Nope"}).exitStatus, 1);
}

TEST_F(TavrinCommandTest, an_export_imports_whole_and_an_import_asks_before_touching_habits)
{
    // The setup gives the export one of each thing it must carry: a timed habit with its timer
    // running, a choice of weekdays, a mark on an earlier day and a changed day start.
    ASSERT_EQ(tavrin({"add", "Read", "--kind", "duration", "--target", "20", "--timer"}).exitStatus,
              0);
    ASSERT_EQ(tavrin({"add", "Run", "--days", "weekends"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"done", "Read", "--amount", "5", "--day", "19999"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"timer", "start", "Read"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"day-start", "4"}).exitStatus, 0);
    ASSERT_EQ(tavrin({"export", (directory / "habits.json").string()}).exitStatus, 0);
    const std::string exported = ::tavrin::testing::contentsOf(directory / "habits.json");
    // Without a file name the export goes to standard output, byte for byte the same. This text is
    // the yardstick for the round trips below.
    EXPECT_EQ(tavrin({"export"}).standardOutput, exported);

    // A plain import is refused once the store holds habits; `--replace` or `--merge` has to say
    // what becomes of them.
    auto refused = tavrin({"import", (directory / "habits.json").string()});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.standardError.find("the store holds 2 habit(s) already"), std::string::npos)
        << refused.standardError;

    // Into a store of its own: the same export comes back.
    std::filesystem::rename(directory / "data", directory / "old-data");
    // With the old data moved away the program starts on an empty store, so no flag is needed. An
    // identical second export shows that marks, weekdays and the running timer came back too.
    EXPECT_EQ(tavrin({"import", (directory / "habits.json").string()}).exitStatus, 0);
    EXPECT_EQ(tavrin({"export"}).standardOutput, exported);
    EXPECT_EQ(tavrin({"day-start"}).standardOutput, "days begin at 04:00\n");
    // Run is due at weekends only; day 20000 is a Friday.
    EXPECT_EQ(published().habits.front().name, "Read");

    ASSERT_EQ(tavrin({"add", "Swim"}).exitStatus, 0);
    // Swim is not in the file, so its removal is what makes the next export equal the first one.
    EXPECT_EQ(tavrin({"import", "--replace", (directory / "habits.json").string()}).exitStatus, 0);
    EXPECT_EQ(tavrin({"export"}).standardOutput, exported);
    ASSERT_EQ(tavrin({"add", "Swim"}).exitStatus, 0);
    // Merging accepts habits that exist already and keeps Swim, which the file does not mention.
    EXPECT_EQ(tavrin({"import", "--merge", (directory / "habits.json").string()}).exitStatus, 0);
    EXPECT_NE(tavrin({"list"}).standardOutput.find("Swim"), std::string::npos);

    struct Case {
        std::string file;
        std::string contents;
        int exitStatus;
        std::string message;
    };
    // Each bad file is the good export with one value changed, so a refusal can only come from
    // that change. The lengths given to `replace` must match the text searched for, quotes
    // included: 5 for "Run" here. If the text were not found, `replace` would throw and the test
    // would fail.
    std::string twoNames = exported;
    twoNames.replace(twoNames.find("\"Run\""), 5, "\"READ\"");
    std::string checkTarget = exported;
    // The search from the end finds the target of Run, the second habit; Read's is 20 and does not
    // match.
    checkTarget.replace(checkTarget.rfind("\"target\": 1"), 11, "\"target\": 3");
    std::string checkTimer = exported;
    // The last `null` is the timer start of Run, a check habit without a timer.
    checkTimer.replace(checkTimer.rfind("null"), 4, "\"2024-10-04T11:00:00Z\"");
    // The messages name the file and then the place inside it, as in `$.habits[1].name`, counting
    // from 0. Bad contents give 1, but a file that is not there gives 2, like other wrong
    // arguments.
    const Case cases[] = {
        {"broken.json", "{", 1, "broken.json: $: "},
        {"timer.json", checkTimer, 1,
         "timer.json: $.habits[1].timerStartedAt: a timer runs only for a habit that uses one"},
        {"names.json", twoNames, 1,
         "names.json: $.habits[1].name: \"READ\" is the name of $.habits[0]"},
        {"target.json", checkTarget, 1,
         "target.json: $.habits[1].target: a check habit's target is 1"},
        {"missing.json", "", 2, "missing.json: No such file or directory"},
    };
    for (const auto& example : cases) {
        // This one must stay unwritten, since its absence is the case.
        if (example.file != "missing.json")
            directory.write(example.file, example.contents);
        // `--replace` rules out the refusal for a store that already holds habits, so the file
        // itself must be the cause.
        auto result = tavrin({"import", "--replace", (directory / example.file).string()});
        EXPECT_EQ(result.exitStatus, example.exitStatus) << example.message;
        EXPECT_NE(result.standardError.find(example.message), std::string::npos)
            << result.standardError;
    }
    // Swim is in none of the files, so finding it shows that the failed imports removed nothing,
    // in spite of `--replace`.
    EXPECT_NE(tavrin({"list"}).standardOutput.find("Swim"), std::string::npos);
    // The two flags contradict each other, which is a usage error.
    EXPECT_EQ(tavrin({"import", "--merge", "--replace", "-"}).exitStatus, 2);
}

} // namespace
} // namespace tavrin::app
