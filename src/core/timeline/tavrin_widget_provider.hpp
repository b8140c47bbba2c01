#pragma once

#include "core/foundation/date.hpp"
#include "core/foundation/file_manager.hpp"
#include "core/model/tavrin_widget_entry.hpp"
#include "core/widgetkit/timeline_provider.hpp"

#include <functional>

namespace tavrin {

// The widget's answers to the host, built afresh from the shared container on
// every request; nothing is kept between requests. The current time is read
// once per request.
class TavrinWidgetProvider final : public TimelineProvider<TavrinWidgetEntry> {
public:
    using CurrentDate = std::function<Date()>;

    // `fileManager` locates the shared container; `currentDate` tells the time.
    explicit TavrinWidgetProvider(FileManager fileManager = FileManager::defaultManager(),
                                  CurrentDate currentDate = tavrin::currentDate);

    // The sample snapshot, without touching the shared container.
    TavrinWidgetEntry placeholder(const TimelineProviderContext& context) const override;
    // The sample in a preview; otherwise what `loadEntry` finds now.
    void getSnapshot(const TimelineProviderContext& context,
                     const SnapshotCompletion& completion) const override;
    // One entry from `loadEntry`, reloaded at the snapshot's validUntil while it is current.
    void getTimeline(const TimelineProviderContext& context,
                     const TimelineCompletion& completion) const override;

    // waitingForApp without a usable snapshot, stale at or after its
    // validUntil (the parked presses are then not read), otherwise ready with
    // the parked presses overlaid.
    TavrinWidgetEntry loadEntry(Date date) const;

private:
    FileManager m_fileManager;
    CurrentDate m_currentDate;
};

} // namespace tavrin
