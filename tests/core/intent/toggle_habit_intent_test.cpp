/*
 * Presses a ToggleHabitIntent against a temporary container and looks at three outcomes: the JSON
 * files parked in the queue directory, the log lines and the widget reloads. PressFixture passes
 * the queue, the log and the widget centre in as an Environment and records what reaches the last
 * two under a mutex, because the work runs on another thread. A run's future has to be waited for
 * before the outcomes are read. The last tests cover how the intent describes itself and how it is
 * rebuilt from a ButtonAction.
 */
#include "core/intent/toggle_habit_intent.hpp"

#include "core/appintents/intent_button_action.hpp"
#include "core/model/pending_widget_action_coding.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

using namespace tavrin;
using tavrin::testing::TemporaryDirectory;

namespace {

// A container, and a log and a host that remember what reached them.
class PressFixture {
public:
    // Both callbacks capture this, so the fixture must stay at one address; its mutex member
    // already rules out copying and moving.
    PressFixture()
        : m_log("app.tavrin.Tavrin", "widget",
                [this](const LogRecord& record) { remember(record); })
    {
        m_center.setReloadSink([this](std::string_view kind) {
            std::lock_guard lock(m_mutex);
            m_reloads.emplace_back(kind);
            // Added under the same lock as the kind, so equal positions in the two lists belong to
            // the same reload.
            m_reloadThreads.push_back(std::this_thread::get_id());
        });
    }

    // Builds a new queue object on each call, while the log and the widget centre are the
    // fixture's own.
    ToggleHabitIntent::Environment environment(FileManager fileManager) const
    {
        return ToggleHabitIntent::Environment{PendingActionQueue(std::move(fileManager)), m_log,
                                              m_center};
    }
    ToggleHabitIntent::Environment environment() const
    {
        return environment(FileManager::withContainer(m_container.path()));
    }

    // get() waits for the run and rethrows what it threw, so the outcomes can be checked as soon
    // as this returns.
    void press(const ToggleHabitIntent& intent) const { intent.perform(environment()).get(); }

    // Names the directory without creating it, so a test can check that it does not exist.
    std::filesystem::path queue() const { return m_container / "pending-actions"; }

    // The parked files' JSON, in no particular order.
    std::vector<nlohmann::json> parked() const
    {
        std::vector<nlohmann::json> files;
        // No directory means that nothing was parked; iterating over a missing one would throw.
        if (!std::filesystem::exists(queue()))
            return files;
        for (auto& entry : std::filesystem::directory_iterator(queue())) {
            std::ifstream stream(entry.path());
            // Malformed JSON makes parse throw, which fails the calling test.
            files.push_back(nlohmann::json::parse(stream));
            // Checked for each file on each read: the name is the id stored inside plus .json.
            EXPECT_EQ(entry.path().filename().string(),
                      files.back()["id"].get<std::string>() + ".json");
        }
        return files;
    }

    // Returns a copy made under the lock, as do the two getters below, so the caller's list cannot
    // change while it is compared.
    std::vector<std::string> logLines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    std::vector<std::string> reloads() const
    {
        std::lock_guard lock(m_mutex);
        return m_reloads;
    }
    std::vector<std::thread::id> reloadThreads() const
    {
        std::lock_guard lock(m_mutex);
        return m_reloadThreads;
    }
    const TemporaryDirectory& container() const { return m_container; }

private:
    void remember(const LogRecord& record)
    {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(record.message);
    }

    TemporaryDirectory m_container;
    // Guards the three lists below; mutable so that the const getters can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_reloads;
    std::vector<std::thread::id> m_reloadThreads;
    // Declared after the mutex and the lists its callback uses, so these are built before it and
    // destroyed after it.
    Logger m_log;
    // Mutable so that the const environment() can pass it on as a non-const object.
    mutable WidgetCenter m_center;
};

// Sets the parameters directly instead of going through the constructor that takes a UUID, so text
// that is no UUID can reach the intent.
ToggleHabitIntent intentWithText(std::string text, std::int64_t day)
{
    ToggleHabitIntent intent;
    intent.habitID.setWrappedValue(std::move(text));
    intent.day.setWrappedValue(day);
    return intent;
}

} // namespace

TEST(ToggleHabitIntent, parks_a_press_with_the_habit_in_upper_case_and_reloads_the_widget)
{
    PressFixture fixture;
    // Cut to whole seconds in case the parked time has no fraction: a press at 08:15:00.7 written
    // as 08:15:00 would otherwise seem earlier than a start at 08:15:00.5.
    auto before = wholeSeconds(currentDate());
    fixture.press(intentWithText("1b4e28ba-2fa1-11d2-883f-0016d3cca427", 20'000));

    auto files = fixture.parked();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]["habitID"], "1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    EXPECT_EQ(files[0]["day"], 20'000);
    EXPECT_EQ(files[0]["kind"], "primary");
    auto requestedAt = parseInternetDate(files[0]["requestedAt"].get<std::string>());
    ASSERT_TRUE(requestedAt);
    EXPECT_GE(*requestedAt, before);
    EXPECT_LE(*requestedAt, currentDate());

    EXPECT_EQ(fixture.reloads(), std::vector<std::string>{"TavrinWidget"});
    // The reload is requested from the thread that did the work, not from the caller's.
    EXPECT_NE(fixture.reloadThreads().at(0), std::this_thread::get_id());
    EXPECT_TRUE(fixture.logLines().empty());
}

TEST(ToggleHabitIntent, a_habit_id_that_is_no_uuid_or_a_missing_value_does_nothing_at_all)
{
    PressFixture fixture;
    for (const char* text :
         {"", "not a uuid", "1B4E28BA-2FA1-11D2-883F-0016D3CCA42",
          "{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}", "1B4E28BA2FA111D2883F0016D3CCA427",
          "1B4E28BA-2FA1-11D2-883F-0016D3CCA42G"})
        fixture.press(intentWithText(text, 1));
    // Neither value is set here; the next intent has a valid habit and lacks only the day.
    fixture.press(ToggleHabitIntent{});
    ToggleHabitIntent withoutDay;
    withoutDay.habitID.setWrappedValue(UUID::random().uuidString());
    fixture.press(withoutDay);

    // Not even the queue directory is made, and there is no reload either, unlike a press that was
    // valid but could not be parked.
    EXPECT_FALSE(std::filesystem::exists(fixture.queue()));
    EXPECT_TRUE(fixture.reloads().empty());
    EXPECT_TRUE(fixture.logLines().empty());
}

TEST(ToggleHabitIntent, parks_any_day_unchanged_and_each_press_as_its_own_file)
{
    PressFixture fixture;
    // The two zeros are equal presses of one habit and must still give two files. The extreme
    // values would change if a day were limited to a range or passed through a double.
    const std::int64_t days[] = {std::numeric_limits<std::int64_t>::min(), -5, 0, 0,
                                 std::numeric_limits<std::int64_t>::max()};
    UUID habit = UUID::random();
    for (std::int64_t day : days)
        fixture.press(ToggleHabitIntent(habit, day));

    auto files = fixture.parked();
    ASSERT_EQ(files.size(), std::size(days));
    // A multiset keeps both zeros, so losing one of them would show; the ids go into a plain set,
    // where a repeated id would lower the count.
    std::multiset<std::int64_t> parkedDays;
    std::set<std::string> ids;
    for (auto& file : files) {
        parkedDays.insert(file["day"].get<std::int64_t>());
        ids.insert(file["id"].get<std::string>());
        EXPECT_EQ(file["habitID"], habit.uuidString());
    }
    EXPECT_EQ(parkedDays, std::multiset<std::int64_t>(std::begin(days), std::end(days)));
    EXPECT_EQ(ids.size(), std::size(days));
    EXPECT_EQ(fixture.reloads().size(), std::size(days));
}

TEST(ToggleHabitIntent, overlapping_runs_each_park_their_press)
{
    PressFixture fixture;
    // All sixteen runs are started before the first is waited for, so they can overlap in the same
    // directory.
    std::vector<std::future<IntentResult>> runs;
    for (int index = 0; index < 16; ++index)
        runs.push_back(ToggleHabitIntent(UUID::random(), index).perform(fixture.environment()));
    for (auto& run : runs)
        EXPECT_EQ(run.get(), IntentResult::result());
    EXPECT_EQ(fixture.parked().size(), 16u);
    EXPECT_EQ(fixture.reloads().size(), 16u);
}

TEST(ToggleHabitIntent, a_refused_press_logs_one_line_and_still_reloads)
{
    PressFixture fixture;
    // A file under the queue's name makes parking fail while the container itself still exists.
    fixture.container().write("pending-actions", "a plain file where the queue should be");
    PendingWidgetAction probe{UUID::random(), UUID::random(), 1, PendingWidgetAction::Kind::primary,
                              currentDate()};
    // Parks a probe in the same blocked queue to learn the error text, so the expected log line
    // need not spell out the system's wording.
    auto expected =
        PendingActionQueue(FileManager::withContainer(fixture.container().path())).park(probe);
    ASSERT_FALSE(expected);

    // The failure goes to the log and not to the caller: the future still gives the ordinary
    // result.
    EXPECT_EQ(ToggleHabitIntent(UUID::random(), 1).perform(fixture.environment()).get(),
              IntentResult::result());

    EXPECT_EQ(fixture.logLines(), std::vector<std::string>{"Could not park a widget press: " +
                                                           expected.error().description});
    // The widget reloads although nothing was parked.
    EXPECT_EQ(fixture.reloads(), std::vector<std::string>{"TavrinWidget"});
}

TEST(ToggleHabitIntent,
     without_a_shared_container_nothing_is_written_or_logged_but_the_widget_reloads)
{
    PressFixture fixture;
    // A missing container is a quiet case: it gives no log line, in contrast to the blocked queue
    // in the test above.
    auto missing = fixture.container() / "no-such-container";
    ToggleHabitIntent(UUID::random(), 1)
        .perform(fixture.environment(FileManager::withContainer(missing)))
        .get();

    // The press must not create the container on its own.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(fixture.logLines().empty());
    EXPECT_EQ(fixture.reloads(), std::vector<std::string>{"TavrinWidget"});
}

TEST(ToggleHabitIntent, describes_itself_and_its_parameters_to_the_intent_system)
{
    EXPECT_EQ(ToggleHabitIntent::title().key, "widget.intent.toggle");
    // Equal addresses show that each call returns the same object and not a fresh one.
    EXPECT_EQ(&ToggleHabitIntent::title(), &ToggleHabitIntent::title());
    EXPECT_TRUE(ToggleHabitIntent::isDiscoverable);

    ToggleHabitIntent empty;
    EXPECT_EQ(empty.habitID.title().key, "widget.intent.parameter.habit");
    EXPECT_EQ(empty.habitID.settings(), IntentParameterSettings<std::string>{});
    EXPECT_EQ(empty.day.title().key, "widget.intent.parameter.day");
    // Starts from the default settings and changes one field, so the comparison also checks that
    // the other settings of day stay at their defaults.
    IntentParameterSettings<std::int64_t> stepper;
    stepper.controlStyle = IntentParameterControlStyle::stepper;
    EXPECT_EQ(empty.day.settings(), stepper);
    EXPECT_EQ(empty.habitID.wrappedValue(), std::nullopt);
    EXPECT_EQ(empty.day.wrappedValue(), std::nullopt);
    // A parameter without a value is left out of the list altogether, not carried as an empty
    // entry.
    EXPECT_TRUE(empty.parameterValues().empty());

    UUID habit = *UUID::parse("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    ButtonAction action = intentButtonAction(ToggleHabitIntent(habit, -5));
    EXPECT_EQ(action.intentName, "ToggleHabitIntent");
    using Value = ButtonAction::ParameterValue;
    // The order is fixed, habitID before day, and the habit comes out in upper case although it
    // was parsed from lower case.
    EXPECT_EQ(action.parameters,
              (std::vector<std::pair<std::string, Value>>{
                  {"habitID", Value{std::string("1B4E28BA-2FA1-11D2-883F-0016D3CCA427")}},
                  {"day", Value{std::int64_t{-5}}}}));
}

TEST(ToggleHabitIntent, is_rebuilt_from_a_control_s_action_with_the_values_it_carries)
{
    using Value = ButtonAction::ParameterValue;
    const UUID habit = *UUID::parse("1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    // Goes from intent to action and back, so the names and value types written by one side must
    // be those the other side reads.
    const auto rebuilt =
        ToggleHabitIntent::fromAction(intentButtonAction(ToggleHabitIntent(habit, -5)));
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->habit(), habit);
    EXPECT_EQ(rebuilt->day.wrappedValue(), -5);

    // As the intent system does: a value of the wrong type or an unknown name
    // is not set, and what the action lacks stays without a value.
    const auto mistyped =
        ToggleHabitIntent::fromAction(ButtonAction{"ToggleHabitIntent",
                                                   {{"habitID", Value{std::int64_t{7}}},
                                                    {"day", Value{std::string("7")}},
                                                    {"habit", Value{habit.uuidString()}}}});
    // The action is still accepted because its name matches; the bad entries only leave their
    // parameters unset. The valid UUID does not help, since it stands under the unknown name
    // habit.
    ASSERT_TRUE(mistyped);
    EXPECT_EQ(mistyped->habitID.wrappedValue(), std::nullopt);
    EXPECT_EQ(mistyped->day.wrappedValue(), std::nullopt);

    const auto lowerCase = ToggleHabitIntent::fromAction(
        ButtonAction{"ToggleHabitIntent",
                     {{"habitID", Value{std::string("1b4e28ba-2fa1-11d2-883f-0016d3cca427")}}}});
    ASSERT_TRUE(lowerCase);
    // habit() compares as a UUID, so the letter case of the carried text makes no difference.
    EXPECT_EQ(lowerCase->habit(), habit);
    EXPECT_EQ(lowerCase->day.wrappedValue(), std::nullopt);

    // A different intent name gives no intent at all, whereas missing parameters alone do not
    // prevent the rebuilding.
    EXPECT_FALSE(ToggleHabitIntent::fromAction(ButtonAction{"OpenHabitIntent", {}}));
}
