#pragma once

#include "core/foundation/date.hpp"
#include "core/model/tavrin_widget_entry.hpp"
#include "core/widgetkit/timeline_provider.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin::host {

// How long to sleep before looking at the clock again for a reload due at
// `reloadDate`: never past it, and never more than a minute, so that a jump of
// the wall clock or a suspended machine delays a reload by a minute at most.
std::chrono::milliseconds reloadCheckDelay(Date now, Date reloadDate);

// The host's side of the timeline, on the main context: asks the provider for
// a timeline at start, shows its one entry, asks again when the policy's date
// has come (never for `never`) and whenever a reload of its kind is requested.
class TimelineFollower {
public:
    using Provider = TimelineProvider<TavrinWidgetEntry>;
    using EntryHandler = std::function<void(const TavrinWidgetEntry&)>;
    using CurrentDate = std::function<Date()>;

    TimelineFollower(const Provider& provider, TimelineProviderContext context, std::string kind,
                     EntryHandler show, CurrentDate currentDate = tavrin::currentDate);
    ~TimelineFollower();
    TimelineFollower(const TimelineFollower&) = delete;
    TimelineFollower& operator=(const TimelineFollower&) = delete;

    // Asks for a timeline now and shows its entry.
    void requestTimeline();
    // A reload request from the widget or from outside; other kinds are ignored.
    // Asks once the main context is idle; requests until then are the same one.
    void reloadTimelines(std::string_view ofKind);

    const std::optional<Date>& scheduledReload() const { return m_reloadDate; }

private:
    void scheduleCheck();
    void cancelCheck();
    static int checkDue(void* data);
    static int reloadNow(void* data);

    const Provider& m_provider;
    TimelineProviderContext m_context;
    std::string m_kind;
    EntryHandler m_show;
    CurrentDate m_currentDate;
    std::optional<Date> m_reloadDate;
    unsigned m_timer = 0;
    unsigned m_pendingReload = 0;
};

} // namespace tavrin::host
