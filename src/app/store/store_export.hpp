#pragma once

#include "app/store/habit_store.hpp"
#include "core/model/decoding_failure.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::app {

// The export format: everything the store holds for the user, as JSON that a
// later tavrin reads back whole. `version` is raised whenever a reader of an
// earlier version would misread a file.
inline constexpr std::string_view storeExportFormat = "tavrin-habits";
inline constexpr std::int64_t storeExportVersion = 1;

struct ExportedHabit {
    Habit habit; // its position is its place in the list
    std::vector<DayRecord> days;
    std::optional<Date> timerStartedAt;

    friend bool operator==(const ExportedHabit&, const ExportedHabit&) = default;
};

struct StoreExport {
    int dayStartHour = 0;
    std::vector<ExportedHabit> habits; // in their order

    friend bool operator==(const StoreExport&, const StoreExport&) = default;
};

std::string encodeStoreExport(const StoreExport& document);

// Refuses a document of another format or a later version, a missing or
// mistyped key, a weekday or state it does not know, or a day listed twice
// for a habit, naming the place. The values' own rules (a name's length, a
// check's target) are the caller's.
[[nodiscard]] DecodeResult<StoreExport> decodeStoreExport(std::string_view bytes);

// Everything in the store, read in one transaction-free pass of its tables.
[[nodiscard]] Result<StoreExport, StoreFailure> exportStore(const HabitStore& store);

// Adds the document's habits to the store, keeping what the store holds: a
// habit the store lacks comes with its days and timer, after the store's own
// habits; for a habit it has, only the days it lacks are added. The caller
// holds the transaction, and has checked that no new habit takes a name in use.
[[nodiscard]] Result<void, StoreFailure> mergeExportedHabits(HabitStore& store,
                                                             const StoreExport& document);

} // namespace tavrin::app
