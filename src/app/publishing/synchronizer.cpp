/*
 * Runs a sync as a chain of steps: one database transaction turns queued presses into stored
 * progress, a snapshot is built from the result, and a locked publish then replaces the old
 * snapshot and deletes the press files it covers. The ids gathered in the first step are handed on
 * to the removal, and those no longer found in the queue are finally dropped from the store's
 * record of applied presses. The order matters: the commit precedes the publish and the removal
 * precedes the forgetting, because the applied marks keep a leftover file from counting twice.
 */
#include "app/publishing/synchronizer.hpp"

#include "app/publishing/press_effect.hpp"
#include "core/model/widget_snapshot_coding.hpp"
#include "core/storage/container_lock.hpp"
#include "core/storage/pending_action_queue.hpp"
#include "core/storage/pending_action_removal.hpp"
#include "core/storage/snapshot_publisher.hpp"
#include "core/timeline/widget_kind.hpp"
#include "core/widgetkit/widget_center.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <iterator>
#include <unordered_set>

namespace tavrin::app {

namespace {

// As `tavrin-widget sync`: a widget holds the lock for one short read.
constexpr std::chrono::milliseconds lockPatience{2000};

SyncFailure storeFailure(const StoreFailure& failure)
{
    return {SyncFailure::Kind::storeFailed, failure.description};
}

// Every outcome but waiting lets the press leave the queue.
enum class PressOutcome { applied, dropped, waiting, alreadyApplied };

// Must run inside the caller's transaction: the progress and the applied mark are separate writes,
// and an error between them relies on the caller's rollback to undo the first.
Result<PressOutcome, StoreFailure> applyPress(HabitStore& store, const PendingWidgetAction& press,
                                              std::int64_t today)
{
    // Asked before the day and the habit are looked at, so a leftover press counts as already
    // applied even if its habit has since gone.
    auto done = store.isPressApplied(press.id);
    if (!done)
        return tl::unexpected(done.error());
    if (*done)
        return PressOutcome::alreadyApplied;
    // Returns before the mark is written, so a later sync meets the press as new: with today at
    // 100, a press for day 101 waits until a sync runs on day 101 or later.
    if (press.day > today)
        return PressOutcome::waiting;
    auto habit = store.habit(press.habitID);
    if (!habit)
        return tl::unexpected(habit.error());
    // A press whose habit no longer exists keeps this outcome but is still marked below, so it is
    // removed from the queue like an applied one.
    PressOutcome outcome = PressOutcome::dropped;
    if (*habit) {
        // Read anew for each press, so a second press on the same habit and day starts from what
        // the first one stored.
        auto before = store.progress(press.habitID, press.day);
        if (!before)
            return tl::unexpected(before.error());
        auto stored =
            store.setProgress(press.habitID, press.day, progressAfterPress(**habit, *before));
        if (!stored)
            return tl::unexpected(stored.error());
        outcome = PressOutcome::applied;
    }
    if (auto marked = store.markPressApplied(press.id); !marked)
        return tl::unexpected(marked.error());
    return outcome;
}

// Applies the presses in the queue's order, all in one durable transaction;
// answers the ids the snapshot will include (and so may be removed).
Result<std::vector<UUID>, SyncFailure> applyParkedPresses(HabitStore& store,
                                                          const FileManager& fileManager,
                                                          std::int64_t today, SyncReport& report)
{
    if (auto usable = checkQueueDirectory(fileManager); !usable)
        return tl::unexpected(
            SyncFailure{SyncFailure::Kind::unusableContainer, usable.error().description});
    const auto presses = PendingActionQueue(fileManager).pendingActions();
    // Any return before the commit destroys the transaction, which rolls back, so a batch is
    // stored whole or not at all.
    auto transaction = Transaction::begin(store.database());
    if (!transaction)
        return tl::unexpected(storeFailure(transaction.error()));
    std::vector<UUID> included;
    for (const auto& press : presses) {
        auto outcome = applyPress(store, press, today);
        if (!outcome)
            return tl::unexpected(storeFailure(outcome.error()));
        // A press already applied raises no counter, yet its id is included: one press of each
        // outcome gives 1, 1 and 1 here and three ids.
        report.appliedPresses += *outcome == PressOutcome::applied ? 1 : 0;
        report.droppedPresses += *outcome == PressOutcome::dropped ? 1 : 0;
        report.waitingPresses += *outcome == PressOutcome::waiting ? 1 : 0;
        if (*outcome != PressOutcome::waiting)
            included.push_back(press.id);
    }
    if (auto committed = transaction->commit(); !committed)
        return tl::unexpected(storeFailure(committed.error()));
    return included;
}

Result<PendingActionRemoval, SyncFailure> publishAndRemove(const FileManager& fileManager,
                                                           const std::string& document,
                                                           std::span<const UUID> included)
{
    // While it is held, a widget never reads the new snapshot beside the
    // presses it includes.
    const auto lock =
        ContainerLock::take(fileManager, ContainerLock::Mode::exclusive, lockPatience);
    if (lock.busy())
        return tl::unexpected(SyncFailure{SyncFailure::Kind::publishFailed,
                                          "another process kept the widget's container locked"});
    // Failing here leaves the press files in place; their marks are already committed, so the next
    // sync includes their ids without applying them again.
    if (auto published = publishSnapshot(fileManager, document); !published) {
        const bool unusable = published.error().kind == PublishFailure::Kind::unusableContainer;
        return tl::unexpected(SyncFailure{unusable ? SyncFailure::Kind::unusableContainer
                                                   : SyncFailure::Kind::publishFailed,
                                          published.error().description});
    }
    // Follows the publish, since removing first could leave widgets with an old snapshot and
    // without the presses it lacks.
    auto removed = removePendingActions(fileManager, included);
    if (!removed)
        return tl::unexpected(
            SyncFailure{SyncFailure::Kind::unusableContainer, removed.error().description});
    return std::move(*removed);
}

} // namespace

Result<SyncReport, SyncFailure> synchronize(HabitStore& store, const FileManager& fileManager,
                                            Date now, const WeekdayInitials& initials,
                                            std::chrono::seconds validityGrace)
{
    auto hour = store.dayStartHour();
    if (!hour)
        return tl::unexpected(storeFailure(hour.error()));
    const DayClock clock(*hour);
    SyncReport report;
    report.day = clock.dayOf(now);
    report.nextDayStart = clock.startOf(report.day + 1);

    // Committed before the snapshot is built, so the snapshot shows these presses; a failure
    // further down does not undo them.
    auto included = applyParkedPresses(store, fileManager, report.day, report);
    if (!included)
        return tl::unexpected(included.error());
    auto snapshot = buildSnapshot(store, clock, report.day, initials);
    if (!snapshot)
        return tl::unexpected(storeFailure(snapshot.error()));
    snapshot->validUntil += validityGrace;
    auto removal = publishAndRemove(fileManager, encodeWidgetSnapshot(*snapshot, 2), *included);
    if (!removal)
        return tl::unexpected(removal.error());
    // Asked for after publishAndRemove has returned and its lock object is gone, so a reloading
    // widget need not wait for this sync.
    WidgetCenter::shared().reloadTimelines(widgetKind);

    // With the snapshot published, what goes wrong from here on is a warning and the sync still
    // counts as a success.
    for (const auto& failed : removal->failedFiles)
        report.warnings.push_back(fmt::format("cannot remove the applied press {}: {}",
                                              failed.fileName, failed.error.description));
    // Only what is gone from the queue is forgotten: a press whose file
    // could not be removed, under whatever name, must never be applied again.
    std::unordered_set<UUID, UUIDHash> stillParked;
    for (const auto& press : PendingActionQueue(fileManager).pendingActions())
        stillParked.insert(press.id);
    std::vector<UUID> gone;
    // If A, B and C were included and B's file is still there, only A and C are forgotten and B
    // keeps its mark.
    std::ranges::copy_if(*included, std::back_inserter(gone),
                         [&](const UUID& id) { return !stillParked.contains(id); });
    if (auto forgotten = store.forgetAppliedPresses(gone); !forgotten)
        report.warnings.push_back(forgotten.error().description);
    return report;
}

} // namespace tavrin::app
