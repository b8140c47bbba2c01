#pragma once

#include "app/publishing/snapshot_builder.hpp"
#include "app/store/habit_store.hpp"
#include "core/foundation/date.hpp"
#include "core/foundation/file_manager.hpp"

#include <string>
#include <vector>

namespace tavrin::app {

struct SyncReport {
    std::int64_t day = 0;              // the day published
    Date nextDayStart;                 // when the next day must be published
    int appliedPresses = 0;            // applied to the history in this sync
    int droppedPresses = 0;            // naming no habit of the store
    int waitingPresses = 0;            // for a day not begun yet: left parked
    std::vector<std::string> warnings; // what was published but not quite finished
};

struct SyncFailure {
    enum class Kind {
        unusableContainer, // the container or its queue cannot be trusted or used
        storeFailed,
        publishFailed, // the snapshot could not be written, or the lock was kept
    };
    Kind kind;
    std::string description;
};

// One sync by the contract's protocol: applies every parked press not yet
// applied, each to the day it was made on, and records it applied in the same
// transaction; then, holding the container's lock, publishes the snapshot of
// the day `now` lies in and removes the presses it includes; then asks the
// widgets to reload. A sync that stops anywhere loses no press and applies
// none twice: a press recorded applied but still parked is only removed.
// `validityGrace` keeps the snapshot valid that long past the next day's start,
// for a service that publishes the new day at that start: a widget that reads
// in between shows the old day a moment longer instead of its stale message.
Result<SyncReport, SyncFailure> synchronize(HabitStore& store, const FileManager& fileManager,
                                            Date now, const WeekdayInitials& initials,
                                            std::chrono::seconds validityGrace = {});

} // namespace tavrin::app
