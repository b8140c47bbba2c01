/*
 * Checks the SQLite store of habits, their daily progress, timers, applied presses and the day
 * start hour. The fixture prepares a private directory, and each test that uses it opens the store
 * on the same file, often twice, to see what survives closing. Some tests reach through database()
 * to run SQL, either to count rows or to put the file into a state the store's own methods would
 * not produce. A separate test covers how the default file path is chosen from the environment.
 */
#include "app/store/habit_store.hpp"

#include "app/store/schema.hpp"
#include "app/store/store_location.hpp"
#include "support/scoped_environment_variable.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavrin::app {
namespace {

using State = WidgetHabit::State;

class HabitStoreTest : public ::testing::Test {
protected:
    HabitStore open()
    {
        auto store = HabitStore::open(file);
        EXPECT_TRUE(store.has_value()) << (store ? "" : store.error().description);
        return std::move(*store);
    }

    std::int64_t queryInteger(HabitStore& store, std::string_view sql)
    {
        auto query = store.database().prepare(sql);
        EXPECT_TRUE(query.has_value());
        EXPECT_TRUE(query->step().value_or(false));
        return query->integer(0);
    }

    // The random id keeps habits made in one test apart, even when they share a name.
    static Habit habitNamed(std::string name, WidgetHabit::Kind kind = WidgetHabit::Kind::check)
    {
        Habit habit;
        habit.id = UUID::random();
        habit.name = std::move(name);
        habit.icon = "emoji:🧘";
        habit.kind = kind;
        return habit;
    }

    testing::TemporaryDirectory directory;
    // Uses directory, so it has to be declared after it.
    std::filesystem::path file = directory / "data/tavrin/habits.sqlite3";

    // The parent directories do not exist yet, and they have to be there before open() can create
    // the file.
    void SetUp() override { ASSERT_TRUE(prepareStoreDirectory(file).has_value()); }
};

mode_t modeOf(const std::filesystem::path& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    // Drops the file type bits, so that a directory and a file can both be compared with plain
    // permissions.
    return status.st_mode & 0777;
}

TEST_F(HabitStoreTest, a_new_store_is_private_durable_and_at_the_latest_schema)
{
    auto store = open();
    EXPECT_EQ(modeOf(file.parent_path()), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(queryInteger(store, "PRAGMA synchronous"), 2); // FULL
    auto mode = store.database().prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode && mode->step().value_or(false));
    EXPECT_EQ(mode->text(0), "wal");
    EXPECT_EQ(queryInteger(store, "SELECT max(version) FROM schema_migrations"),
              latestSchemaVersion);
    // The version is held in two places, the migrations table and the file's user_version, and the
    // two must agree.
    EXPECT_EQ(queryInteger(store, "PRAGMA user_version"), latestSchemaVersion);
}

TEST_F(HabitStoreTest, reopening_keeps_the_data_and_runs_no_migration_twice)
{
    Habit added;
    {
        // The block closes the first store, so the second open() reads what reached the file.
        auto store = open();
        added = *store.add(habitNamed("Read"));
    }
    auto store = open();
    // One row per migration: a migration run again on reopening would either add to this count or
    // fail.
    EXPECT_EQ(queryInteger(store, "SELECT count(*) FROM schema_migrations"), latestSchemaVersion);
    auto habits = store.habits(ArchivedHabits::excluded);
    ASSERT_TRUE(habits.has_value());
    EXPECT_EQ(*habits, std::vector<Habit>{added});
}

TEST_F(HabitStoreTest, a_database_of_a_later_schema_is_refused_unchanged)
{
    {
        auto store = open();
        // Records a version beyond the latest one, as a later program would leave it.
        ASSERT_TRUE(store.database()
                        .execute("INSERT INTO schema_migrations (version) VALUES (99)")
                        .has_value());
    }
    auto refused = HabitStore::open(file);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().description.find("schema version 99 is newer"), std::string::npos)
        << refused.error().description;
    // The message also names the file, so that a user can tell which database was refused.
    EXPECT_NE(refused.error().description.find(file.string()), std::string::npos);
}

TEST_F(HabitStoreTest, habits_keep_every_field_and_the_order_they_were_added_in)
{
    auto store = open();
    Habit water = habitNamed("Water", WidgetHabit::Kind::count);
    water.target = 8;
    water.unit = "glasses";
    water.colorIndex = 4;
    // Bits 0, 2 and 4 are set: a set with gaps, which a mere count of days could not reproduce.
    water.weekdays = 0b001'0101;
    water.createdDay = 20'000;
    Habit timed = habitNamed("Meditate", WidgetHabit::Kind::duration);
    timed.usesTimer = true;
    const Habit first = *store.add(water);
    // add() returns the stored habit with its position, and it is this copy that later comparisons
    // use.
    Habit second = *store.add(timed);
    EXPECT_LT(first.position, second.position);

    second.archived = true;
    ASSERT_TRUE(store.update(second).has_value());
    // Archiving hides the second habit from this list but leaves it in its place in the full one
    // and reachable by id.
    EXPECT_EQ(*store.habits(ArchivedHabits::excluded), std::vector<Habit>{first});
    EXPECT_EQ(*store.habits(ArchivedHabits::included), (std::vector<Habit>{first, second}));
    EXPECT_EQ(*store.habit(second.id), second);
}

TEST_F(HabitStoreTest, progress_is_one_row_per_day_and_an_open_day_is_no_row)
{
    auto store = open();
    const Habit habit = *store.add(habitNamed("Read"));
    ASSERT_TRUE(store.setProgress(habit.id, 10, {1, State::done}).has_value());
    // The second write for day 10 replaces the first, so the day ends as 3 and skipped.
    ASSERT_TRUE(store.setProgress(habit.id, 10, {3, State::skipped}).has_value());
    ASSERT_TRUE(store.setProgress(habit.id, 12, {0, State::slipped}).has_value());
    EXPECT_EQ(*store.progress(habit.id, 10), (DayProgress{3, State::skipped}));
    // Day 11 was never written and reads as the default progress, not as an error.
    EXPECT_EQ(*store.progress(habit.id, 11), DayProgress{});
    // Days 10 and 12 have rows. Slipped counts although its value is 0, because its state is not
    // the default.
    EXPECT_EQ(*store.historyLength(habit.id), 2);

    // Writing the default progress deletes the row, which takes the length from 2 to 1 and leaves
    // day 10 alone.
    ASSERT_TRUE(store.setProgress(habit.id, 12, DayProgress{}).has_value());
    EXPECT_EQ(*store.historyLength(habit.id), 1);
    auto rows = store.history(habit.id, 0, 100);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().day, 10);
}

TEST_F(HabitStoreTest, removing_a_habit_removes_its_history_and_no_other)
{
    auto store = open();
    const Habit gone = *store.add(habitNamed("Gone"));
    const Habit kept = *store.add(habitNamed("Kept"));
    ASSERT_TRUE(store.setProgress(gone.id, 1, {1, State::done}).has_value());
    ASSERT_TRUE(store.setProgress(kept.id, 1, {1, State::done}).has_value());
    ASSERT_TRUE(store.remove(gone.id).has_value());
    // Counts the table directly, since history left behind by the removed habit could not be seen
    // through the list of habits.
    EXPECT_EQ(queryInteger(store, "SELECT count(*) FROM progress"), 1);
    // The read itself succeeds; it is the inner optional that is empty for an unknown id.
    EXPECT_FALSE(store.habit(gone.id)->has_value());
}

TEST_F(HabitStoreTest, applied_presses_are_remembered_until_forgotten)
{
    auto store = open();
    const UUID press = UUID::random();
    EXPECT_FALSE(*store.isPressApplied(press));
    ASSERT_TRUE(store.markPressApplied(press).has_value());
    // Marking the same press again has to succeed, so that handling it twice is no failure.
    ASSERT_TRUE(store.markPressApplied(press).has_value());
    EXPECT_TRUE(*store.isPressApplied(press));
    const std::vector<UUID> forgotten{press};
    ASSERT_TRUE(store.forgetAppliedPresses(forgotten).has_value());
    EXPECT_FALSE(*store.isPressApplied(press));
}

TEST_F(HabitStoreTest, the_day_start_hour_is_midnight_until_set)
{
    auto store = open();
    EXPECT_EQ(*store.dayStartHour(), 0);
    ASSERT_TRUE(store.setDayStartHour(3).has_value());
    // Reads through a second store opened on the same file while the first is still open, so the
    // hour must have been written out.
    EXPECT_EQ(*open().dayStartHour(), 3);
}

TEST_F(HabitStoreTest, a_transaction_left_uncommitted_changes_nothing)
{
    auto store = open();
    {
        // Leaving the block without a commit rolls back the habit added inside it, although add()
        // itself reported success.
        auto transaction = Transaction::begin(store.database());
        ASSERT_TRUE(transaction.has_value());
        ASSERT_TRUE(store.add(habitNamed("Half")).has_value());
    }
    EXPECT_TRUE(store.habits(ArchivedHabits::included)->empty());
}

TEST(StoreLocation, the_store_lives_under_the_data_directory_or_home)
{
    {
        testing::ScopedEnvironmentVariable data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(*defaultStoreFile(), "/data/tavrin/habits.sqlite3");
    }
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and the path falls back to
    // .local/share under HOME.
    testing::ScopedEnvironmentVariable data("XDG_DATA_HOME", "relative");
    testing::ScopedEnvironmentVariable home("HOME", "/home/a");
    EXPECT_EQ(*defaultStoreFile(), "/home/a/.local/share/tavrin/habits.sqlite3");
}

TEST_F(HabitStoreTest, a_version_1_database_gains_timers_and_keeps_its_habits)
{
    Habit added;
    {
        auto store = open();
        added = *store.add(habitNamed("Read", WidgetHabit::Kind::duration));
        // Takes the file back to version 1: no timers table, no record of migration 2, and the old
        // user_version. All three have to go together, or the next open() would find a file that
        // contradicts itself.
        ASSERT_TRUE(store.database()
                        .execute("DROP TABLE timers; DELETE FROM schema_migrations WHERE version "
                                 "= 2; PRAGMA user_version=1")
                        .has_value());
    }
    auto store = open();
    EXPECT_EQ(queryInteger(store, "PRAGMA user_version"), 2);
    EXPECT_EQ(*store.habits(ArchivedHabits::included), std::vector<Habit>{added});
    // Works only if the migration made the timers table again.
    EXPECT_TRUE(store.startTimer(added.id, Date{}).has_value());
}

TEST_F(HabitStoreTest, a_timer_outlives_reopening_and_goes_with_its_habit)
{
    // Has a fraction of 123456 microseconds, so a start rounded to seconds or milliseconds would
    // fail the comparison.
    const Date started{std::chrono::microseconds{1'728'043'200'123'456}};
    UUID id;
    {
        auto store = open();
        id = store.add(habitNamed("Read", WidgetHabit::Kind::duration))->id;
        EXPECT_EQ(*store.timerStart(id), std::nullopt);
        ASSERT_TRUE(store.startTimer(id, started).has_value());
    }
    auto store = open();
    EXPECT_EQ(*store.timerStart(id), started);
    ASSERT_TRUE(store.stopTimer(id).has_value());
    EXPECT_EQ(*store.timerStart(id), std::nullopt);

    // Started again because the stop above removed the timer, and the removal below needs one to
    // take along.
    ASSERT_TRUE(store.startTimer(id, started).has_value());
    ASSERT_TRUE(store.remove(id).has_value());
    EXPECT_EQ(queryInteger(store, "SELECT count(*) FROM timers"), 0);
}

} // namespace
} // namespace tavrin::app
