/*
 * Runs the widget program's timeline command and checks the JSON it answers with for a given
 * moment. CommandFixture writes a snapshot into a temporary container, runs commands on it and
 * parses the answer with its key order kept. Presses are parked with the real press command, so
 * the first test covers the path from a press to the snapshot shown. The other tests cover expiry,
 * the kinds of request and refused arguments.
 */
#include "core/model/widget_snapshot_coding.hpp"
#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tavrin;
using nlohmann::ordered_json;
using tavrin::testing::ProcessResult;
using tavrin::testing::runProcess;
using tavrin::testing::TemporaryDirectory;
using tavrin::testing::widgetProgram;

namespace {

const std::string habitA = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
const std::string habitB = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// Builds a snapshot with nothing done on the given day: a check habit with target 1 and a count
// habit with target 3. It expires at the same fixed instant whatever the day is, so the tests
// steer expiry with --now alone. The day must be above the smallest 64-bit value, because the week
// also holds day - 1.
WidgetSnapshot snapshotOfDay(std::int64_t day)
{
    auto habit = [](const std::string& id, WidgetHabit::Kind kind, std::int64_t target) {
        return WidgetHabit{
            *UUID::parse(id),         "habit", "sf:drop.fill", 0, kind, target, 0, "",
            WidgetHabit::State::open, 0,       false,          {}};
    };
    return WidgetSnapshot{
        day,
        *parseInternetDate("2025-03-02T00:00:00Z"),
        0,
        2,
        {habit(habitA, WidgetHabit::Kind::check, 1), habit(habitB, WidgetHabit::Kind::count, 3)},
        {{day - 1, 2, 2, false}, {day, 0, 2, true}},
        {"S", "M"}};
}

// A shared container for the command to work in.
class CommandFixture {
public:
    void writeSnapshot(const WidgetSnapshot& snapshot) const
    {
        m_container.write("widget-snapshot.json", encodeWidgetSnapshot(snapshot));
    }
    ProcessResult run(std::vector<std::string> arguments) const
    {
        // The container option goes after the subcommand, which has to stay first. The list must
        // therefore hold at least the subcommand.
        arguments.insert(arguments.begin() + 1, {"--container", m_container.path().string()});
        return runProcess(widgetProgram(), arguments);
    }
    ordered_json answer(std::vector<std::string> arguments) const
    {
        auto outcome = run(std::move(arguments));
        // A fatal assertion cannot be used in a function that returns a value. After a failed run
        // the parse below may throw instead, and the test still fails.
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.standardError;
        return ordered_json::parse(outcome.standardOutput);
    }

private:
    TemporaryDirectory m_container;
};

// An ordered_json object keeps its keys as they were read, so the result gives the order in which
// the command printed them.
std::vector<std::string> keysOf(const ordered_json& object)
{
    std::vector<std::string> keys;
    for (auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

} // namespace

TEST(TimelineCommand, shows_presses_parked_with_the_press_command)
{
    CommandFixture fixture;
    fixture.writeSnapshot(snapshotOfDay(-5));
    // One press for the first habit, in lower case, meets its target of 1, and three for the
    // second meet its target of 3. The checks below depend on these counts.
    for (const std::string& habit :
         {std::string("1b4e28ba-2fa1-11d2-883f-0016d3cca427"), habitB, habitB, habitB})
        ASSERT_EQ(fixture.run({"press", "--habit", habit, "--day", "-5"}).exitStatus, 0);
    // A press for day -4 while the snapshot is for day -5; it must not count towards the day
    // shown.
    ASSERT_EQ(fixture.run({"press", "--habit", habitA, "--day=-4"}).exitStatus, 0); // another day

    // The offset is applied, so 08:15 at +01:00 comes back as 07:15 in UTC.
    ordered_json answer = fixture.answer({"timeline", "--now", "2025-03-01T08:15:00+01:00"});

    EXPECT_EQ(keysOf(answer), (std::vector<std::string>{"date", "state", "policy", "snapshot"}));
    EXPECT_EQ(answer["date"], "2025-03-01T07:15:00Z");
    EXPECT_EQ(answer["state"], "ready");
    // The reload is due at the moment the snapshot expires.
    EXPECT_EQ(answer["policy"], (ordered_json{{"after", "2025-03-02T00:00:00Z"}}));
    auto shown = decodeWidgetSnapshot(answer["snapshot"].dump());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->habits[0].state, WidgetHabit::State::done);
    EXPECT_EQ(shown->habits[1].value, 3);
    EXPECT_EQ(shown->habits[1].state, WidgetHabit::State::done);
    // The totals follow the presses as well: the day's count and its entry in the week both rise
    // from 0 to 2.
    EXPECT_EQ(shown->done, 2);
    EXPECT_EQ(shown->week[1].done, 2);
}

TEST(TimelineCommand, a_stale_or_missing_snapshot_has_no_snapshot_and_no_reload)
{
    CommandFixture fixture;
    // No snapshot has been written yet, which is reported as its own state and not as stale. Only
    // the app can change that, so the policy is never.
    EXPECT_EQ(fixture.answer({"timeline", "--now", "2025-03-02T00:00:00Z"}),
              (ordered_json{{"date", "2025-03-02T00:00:00Z"},
                            {"state", "waitingForApp"},
                            {"policy", "never"}}));

    fixture.writeSnapshot(snapshotOfDay(7));
    // The end of validity is exclusive. At exactly midnight the snapshot is stale, and one second
    // earlier, in the next check, it is still ready.
    EXPECT_EQ(
        fixture.answer({"timeline", "--now", "2025-03-02T00:00:00Z"}),
        (ordered_json{{"date", "2025-03-02T00:00:00Z"}, {"state", "stale"}, {"policy", "never"}}));
    EXPECT_EQ(fixture.answer({"timeline", "--now", "2025-03-01T23:59:59Z"})["state"], "ready");
    // A snapshot request for the same moment gives the same state but carries no policy.
    EXPECT_EQ(
        fixture.answer({"timeline", "--request", "snapshot", "--now", "2025-03-02T00:00:00Z"}),
        (ordered_json{{"date", "2025-03-02T00:00:00Z"}, {"state", "stale"}}));
}

TEST(TimelineCommand, snapshot_and_placeholder_requests_answer_without_a_policy)
{
    CommandFixture fixture;
    fixture.writeSnapshot(snapshotOfDay(7));

    ordered_json current =
        fixture.answer({"timeline", "--request=snapshot", "--now", "2025-03-01T00:00:00Z"});
    EXPECT_EQ(keysOf(current), (std::vector<std::string>{"date", "state", "snapshot"}));
    EXPECT_EQ(current["snapshot"]["day"], 7);

    // Both requests are answered with a built-in sample and not from the container: it has four
    // habits where the written snapshot has two, and an expiry far in the future.
    for (auto arguments :
         {std::vector<std::string>{"timeline", "--request", "snapshot", "--preview"},
          std::vector<std::string>{"timeline", "--request", "placeholder"}}) {
        ordered_json sample = fixture.answer(arguments);
        EXPECT_EQ(sample["state"], "ready");
        EXPECT_FALSE(sample.contains("policy"));
        EXPECT_EQ(sample["snapshot"]["validUntil"], "4001-01-01T00:00:00Z");
        EXPECT_EQ(sample["snapshot"]["habits"].size(), 4u);
    }
    // Only a snapshot request reads --preview.
    EXPECT_EQ(fixture.answer(
                  {"timeline", "--preview", "--now", "2025-03-01T00:00:00Z"})["snapshot"]["day"],
              7);
}

TEST(TimelineCommand, rejects_what_it_cannot_use)
{
    CommandFixture fixture;
    // A date without a time is refused just like a word, so --now needs a full instant. --preview
    // takes no value, and a plain argument is not ignored.
    for (auto arguments : {std::vector<std::string>{"timeline", "--now", "yesterday"},
                           std::vector<std::string>{"timeline", "--now", "2025-03-01"},
                           std::vector<std::string>{"timeline", "--request", "everything"},
                           std::vector<std::string>{"timeline", "--preview=yes"},
                           std::vector<std::string>{"timeline", "extra"},
                           std::vector<std::string>{"timeline", "--now"}}) {
        auto outcome = fixture.run(arguments);
        EXPECT_EQ(outcome.exitStatus, 2) << arguments.back();
        // Standard output stays empty on a usage error, so a caller that parses it cannot take the
        // usage text for an answer.
        EXPECT_TRUE(outcome.standardOutput.empty()) << arguments.back();
        EXPECT_NE(outcome.standardError.find("Usage: tavrin-widget timeline"), std::string::npos);
    }
}
