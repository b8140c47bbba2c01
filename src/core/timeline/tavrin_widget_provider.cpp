/*
 * Answers the host's requests with entries. Placeholders and previews take the sample, while other
 * requests go through loadEntry, which loads the snapshot, checks its expiry and overlays the
 * queued presses. getTimeline wraps that entry with a reload policy taken from the same snapshot.
 */
#include "core/timeline/tavrin_widget_provider.hpp"

#include "core/storage/pending_action_queue.hpp"
#include "core/storage/snapshot_loader.hpp"
#include "core/timeline/applying_pending_actions.hpp"
#include "core/timeline/sample_snapshot.hpp"

#include <utility>

namespace tavrin {

TavrinWidgetProvider::TavrinWidgetProvider(FileManager fileManager, CurrentDate currentDate)
    : m_fileManager(std::move(fileManager))
    , m_currentDate(std::move(currentDate))
{
}

TavrinWidgetEntry TavrinWidgetProvider::placeholder(const TimelineProviderContext&) const
{
    return TavrinWidgetEntry{m_currentDate(), TavrinWidgetState::ready(sampleSnapshot())};
}

void TavrinWidgetProvider::getSnapshot(const TimelineProviderContext& context,
                                       const SnapshotCompletion& completion) const
{
    Date now = m_currentDate();
    if (context.isPreview)
        completion(TavrinWidgetEntry{now, TavrinWidgetState::ready(sampleSnapshot())});
    else
        completion(loadEntry(now));
}

void TavrinWidgetProvider::getTimeline(const TimelineProviderContext&,
                                       const TimelineCompletion& completion) const
{
    TavrinWidgetEntry entry = loadEntry(m_currentDate());
    // This points into entry, so the policy has to be worked out before entry is moved into the
    // timeline.
    const WidgetSnapshot* snapshot = entry.state.snapshot();
    // Without a snapshot there is no expiry to wait for, so the timeline schedules no reload of
    // its own.
    TimelineReloadPolicy policy = snapshot ? TimelineReloadPolicy::after(snapshot->validUntil)
                                           : TimelineReloadPolicy::never();
    Timeline<TavrinWidgetEntry> timeline;
    timeline.entries.push_back(std::move(entry));
    timeline.policy = policy;
    completion(std::move(timeline));
}

TavrinWidgetEntry TavrinWidgetProvider::loadEntry(Date date) const
{
    std::optional<WidgetSnapshot> snapshot = loadSnapshot(m_fileManager);
    if (!snapshot)
        return TavrinWidgetEntry{date, TavrinWidgetState::waitingForApp()};
    // Equality counts as expired because getTimeline asks for its reload at exactly validUntil;
    // otherwise that reload could show the old snapshot again and request the same moment once
    // more.
    if (date >= snapshot->validUntil)
        return TavrinWidgetEntry{date, TavrinWidgetState::stale()};
    std::vector<PendingWidgetAction> actions = PendingActionQueue(m_fileManager).pendingActions();
    return TavrinWidgetEntry{
        date, TavrinWidgetState::ready(applyingPendingActions(std::move(*snapshot), actions))};
}

} // namespace tavrin
