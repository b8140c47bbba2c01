#pragma once

#include "app/publishing/synchronizer.hpp"

#include <chrono>
#include <filesystem>
#include <functional>

namespace tavrin::app {

// Long enough for the service to publish the new day after waking at its
// start, short enough that a stopped service soon shows as stale.
inline constexpr std::chrono::seconds servedValidityGrace{60};

struct ServiceSettings {
    std::filesystem::path container;                   // watched for parked presses
    std::filesystem::path zoneFile = "/etc/localtime"; // watched for a change of zone
    std::chrono::microseconds clockOffset{};           // added to the real time: a clock for tests
    std::chrono::seconds validityGrace = servedValidityGrace;
    // Told of each sync, for a line on failure.
    std::function<void(const Result<SyncReport, SyncFailure>&)> onSync;
};

// Holds SIGTERM, SIGINT and SIGHUP back from now on, so that one arriving
// while the service starts ends it cleanly once it waits, as one arriving later
// does. serveHabits holds them too; a program calls this first thing.
Result<void> holdStopSignals();

// Syncs at once, then again whenever a press is parked and at the start of
// each day, and when the time zone changes, until SIGTERM, SIGINT or SIGHUP.
// Sleeps in between: no timer but the next day's start, and after a failed
// sync a retry a second later, then at doubling intervals up to a minute.
// Fails only when the waiting itself cannot be set up.
Result<void> serveHabits(HabitStore& store, const FileManager& fileManager,
                         const WeekdayInitials& initials, const ServiceSettings& settings);

} // namespace tavrin::app
