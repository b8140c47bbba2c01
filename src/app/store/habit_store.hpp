#pragma once

#include "app/store/database.hpp"
#include "app/store/habit.hpp"
#include "core/foundation/date.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tavrin::app {

enum class ArchivedHabits { excluded, included };

// One progress row of a habit.
struct DayRecord {
    std::int64_t day = 0;
    DayProgress progress;

    friend bool operator==(const DayRecord&, const DayRecord&) = default;
};

// The habits and their history in one SQLite database, brought to the latest
// schema when opened. Every change is one durable transaction of its own
// unless the caller holds a Transaction around several.
class HabitStore {
public:
    static Result<HabitStore, StoreFailure> open(const std::filesystem::path& file);

    Database& database() { return m_database; }
    const Database& database() const { return m_database; }

    // In their order, then by when they were added.
    Result<std::vector<Habit>, StoreFailure> habits(ArchivedHabits which) const;
    Result<std::optional<Habit>, StoreFailure> habit(const UUID& id) const;

    // Adds the habit at the end of the order; its `position` is set here.
    Result<Habit, StoreFailure> add(Habit habit);
    Result<void, StoreFailure> update(const Habit& habit);
    // Deletes the habit with its whole history.
    Result<void, StoreFailure> remove(const UUID& id);

    Result<DayProgress, StoreFailure> progress(const UUID& id, std::int64_t day) const;
    // An open day with value 0 is stored as no row.
    Result<void, StoreFailure> setProgress(const UUID& id, std::int64_t day,
                                           const DayProgress& progress);
    // The rows from `first` to `last`, both included, earliest first.
    Result<std::vector<DayRecord>, StoreFailure> history(const UUID& id, std::int64_t first,
                                                         std::int64_t last) const;
    Result<std::int64_t, StoreFailure> historyLength(const UUID& id) const;
    // The rows before `day`, latest first, until `visit` answers false: one
    // query that reads no further than the caller wants.
    Result<void, StoreFailure>
    walkHistoryBackwards(const UUID& id, std::int64_t day,
                         const std::function<bool(const DayRecord&)>& visit) const;

    Result<bool, StoreFailure> isPressApplied(const UUID& pressID) const;
    Result<void, StoreFailure> markPressApplied(const UUID& pressID);
    Result<void, StoreFailure> forgetAppliedPresses(std::span<const UUID> pressIDs);

    // When the habit's timer was started; none while no timer runs.
    Result<std::optional<Date>, StoreFailure> timerStart(const UUID& id) const;
    Result<void, StoreFailure> startTimer(const UUID& id, Date startedAt);
    Result<void, StoreFailure> stopTimer(const UUID& id);

    // Deletes every habit with its history and timer; the settings and the
    // applied presses stay, since those belong to this machine's queue.
    Result<void, StoreFailure> removeAllHabits();

    // The hour days begin at; 0 (midnight) until one is set.
    Result<int, StoreFailure> dayStartHour() const;
    Result<void, StoreFailure> setDayStartHour(int hour);

private:
    explicit HabitStore(Database database)
        : m_database(std::move(database))
    {
    }

    Database m_database;
};

} // namespace tavrin::app
