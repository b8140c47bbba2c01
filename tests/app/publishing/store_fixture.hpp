/*
 * Gives each test its own habit store on disk and short helpers to fill it. The members set TZ and
 * create the directory first; SetUp then has the C library read the zone again and opens the
 * store. The helpers use that store, so they work only after SetUp has succeeded.
 */
#pragma once

#include "app/store/habit_store.hpp"
#include "app/store/store_location.hpp"
#include "support/scoped_environment_variable.hpp"
#include "support/temporary_directory.hpp"

#include <cstdint>
#include <ctime>
#include <gtest/gtest.h>

namespace tavrin::app::testing {

// A store of its own in a temporary directory, with days counted in UTC.
class StoreFixture : public ::testing::Test {
protected:
    // The day the tests publish, far from the epoch's edge.
    static constexpr std::int64_t today = 20'000;

    // A fixture that overrides this must call it before touching the store, which is empty until
    // the last line here.
    void SetUp() override
    {
        tzset();
        const auto file = directory / "data/habits.sqlite3";
        ASSERT_TRUE(prepareStoreDirectory(file).has_value());
        auto opened = HabitStore::open(file);
        ASSERT_TRUE(opened.has_value());
        store.emplace(std::move(*opened));
    }
    void TearDown() override { tzset(); }

    // Leaves the weekdays at their default. A test that needs others changes the returned habit
    // and passes it to store->update.
    Habit add(std::string name, WidgetHabit::Kind kind, std::int64_t createdDay,
              std::int64_t target = 1)
    {
        Habit habit;
        habit.id = UUID::random();
        habit.name = std::move(name);
        habit.icon = "sf:star.fill";
        habit.kind = kind;
        habit.target = target;
        habit.createdDay = createdDay;
        auto added = store->add(habit);
        EXPECT_TRUE(added.has_value());
        return *added;
    }

    void set(const Habit& habit, std::int64_t day, DayProgress progress)
    {
        ASSERT_TRUE(store->setProgress(habit.id, day, progress).has_value());
    }

    ::tavrin::testing::ScopedEnvironmentVariable zone{"TZ", "UTC"};
    ::tavrin::testing::TemporaryDirectory directory;
    // Declared last so that it is destroyed first, before the directory its file lives in.
    std::optional<HabitStore> store;
};

} // namespace tavrin::app::testing
