#pragma once

#include "core/foundation/date.hpp"
#include "core/model/tavrin_widget_entry.hpp"
#include "core/widgetkit/timeline_provider.hpp"
#include "host/wall_clock_alarm.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin::host {

// `hold` gives what is held for one timeline request while what the provider
// reads may be read, or null while a writer changes it; the request then
// waits, showing what it showed, for at most `longestWait`.
struct TimelineReadGate {
    std::function<std::shared_ptr<void>()> hold;
    std::chrono::milliseconds longestWait{5000};
};

// The host's side of the timeline, on the main context: asks the provider for
// a timeline at start, shows its one entry, asks again when the policy's date
// has come (never for `never`) and whenever a reload of its kind is requested.
class TimelineFollower {
public:
    using Provider = TimelineProvider<TavrinWidgetEntry>;
    using EntryHandler = std::function<void(const TavrinWidgetEntry&)>;
    using ReadGate = TimelineReadGate;

    TimelineFollower(const Provider& provider, TimelineProviderContext context, std::string kind,
                     EntryHandler show, ReadGate gate = {});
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
    static int reloadNow(void* data);
    static int retryRequest(void* data);

    const Provider& m_provider;
    TimelineProviderContext m_context;
    std::string m_kind;
    EntryHandler m_show;
    std::optional<Date> m_reloadDate;
    WallClockAlarm m_alarm;
    unsigned m_pendingReload = 0;
    ReadGate m_gate;
    std::optional<std::chrono::steady_clock::time_point> m_waitingSince;
    unsigned m_retry = 0;
};

} // namespace tavrin::host
