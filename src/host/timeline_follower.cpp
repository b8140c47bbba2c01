#include "host/timeline_follower.hpp"

#include "core/foundation/lossless_text.hpp"

#include <glib.h>

#include <cstdio>
#include <exception>

namespace tavrin::host {

namespace {

// How often a request that waits for a writer looks again.
constexpr std::chrono::milliseconds writerRetryInterval{50};

} // namespace

TimelineFollower::TimelineFollower(const Provider& provider, TimelineProviderContext context,
                                   std::string kind, EntryHandler show, ReadGate gate)
    : m_provider(provider)
    , m_context(context)
    , m_kind(std::move(kind))
    , m_show(std::move(show))
    , m_alarm([this] { requestTimeline(); })
    , m_gate(std::move(gate))
{
}

TimelineFollower::~TimelineFollower()
{
    if (m_pendingReload != 0)
        g_source_remove(m_pendingReload);
    if (m_retry != 0)
        g_source_remove(m_retry);
}

void TimelineFollower::requestTimeline()
{
    const std::shared_ptr<void> hold = m_gate.hold ? m_gate.hold() : nullptr;
    if (m_gate.hold && !hold) {
        const auto now = std::chrono::steady_clock::now();
        if (!m_waitingSince)
            m_waitingSince = now;
        // A stopped writer must not keep the widget from ever reading again.
        if (now - *m_waitingSince < m_gate.longestWait) {
            if (m_retry == 0)
                m_retry = g_timeout_add_full(G_PRIORITY_DEFAULT,
                                             static_cast<guint>(writerRetryInterval.count()),
                                             &TimelineFollower::retryRequest, this, nullptr);
            return;
        }
    }
    m_waitingSince.reset();
    m_alarm.cancel();
    m_reloadDate.reset();
    std::optional<Timeline<TavrinWidgetEntry>> timeline;
    try {
        timeline = tavrin::requestTimeline(m_provider, m_context);
    } catch (const std::exception& failure) {
        // Whatever a read met, the widget stays up with what it showed; the
        // next reload tries again.
        std::fprintf(stderr, "tavrin-widget host: cannot read the widget's timeline: %s\n",
                     withControlsEscaped(failure.what()).c_str());
        return;
    }
    // A provider that never answered leaves the last entry on screen and
    // nothing scheduled, as for a `never` policy.
    if (!timeline)
        return;
    if (!timeline->entries.empty())
        m_show(timeline->entries.front());
    m_reloadDate = timeline->policy.reloadDate();
    if (m_reloadDate)
        m_alarm.set(*m_reloadDate);
}

void TimelineFollower::reloadTimelines(std::string_view ofKind)
{
    if (ofKind != m_kind || m_pendingReload != 0)
        return;
    // Requests that come while one waits are one request: a storm of reload
    // signals costs one reload, not one each.
    m_pendingReload =
        g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &TimelineFollower::reloadNow, this, nullptr);
}

int TimelineFollower::retryRequest(void* data)
{
    auto* self = static_cast<TimelineFollower*>(data);
    self->m_retry = 0;
    self->requestTimeline();
    return G_SOURCE_REMOVE;
}

int TimelineFollower::reloadNow(void* data)
{
    auto* self = static_cast<TimelineFollower*>(data);
    self->m_pendingReload = 0;
    self->requestTimeline();
    return G_SOURCE_REMOVE;
}

} // namespace tavrin::host
