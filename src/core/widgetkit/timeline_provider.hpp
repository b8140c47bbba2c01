#pragma once

#include "core/widgetkit/timeline.hpp"
#include "core/widgetkit/timeline_provider_context.hpp"

#include <functional>
#include <optional>

namespace tavrin {

// The three requests the host makes of a widget. An implementation answers on
// the calling thread and calls each completion exactly once before returning.
template <TimelineEntry Entry> class TimelineProvider {
public:
    using SnapshotCompletion = std::function<void(Entry)>;
    using TimelineCompletion = std::function<void(Timeline<Entry>)>;

    virtual ~TimelineProvider() = default;

    virtual Entry placeholder(const TimelineProviderContext& context) const = 0;
    virtual void getSnapshot(const TimelineProviderContext& context,
                             const SnapshotCompletion& completion) const = 0;
    virtual void getTimeline(const TimelineProviderContext& context,
                             const TimelineCompletion& completion) const = 0;
};

// The host's side of a snapshot request: the entry handed to the completion, or
// none when the provider broke its promise to call it before returning.
template <TimelineEntry Entry>
std::optional<Entry> requestSnapshot(const TimelineProvider<Entry>& provider,
                                     const TimelineProviderContext& context)
{
    std::optional<Entry> answer;
    provider.getSnapshot(context, [&answer](Entry entry) {
        if (!answer)
            answer.emplace(std::move(entry));
    });
    return answer;
}

template <TimelineEntry Entry>
std::optional<Timeline<Entry>> requestTimeline(const TimelineProvider<Entry>& provider,
                                               const TimelineProviderContext& context)
{
    std::optional<Timeline<Entry>> answer;
    provider.getTimeline(context, [&answer](Timeline<Entry> timeline) {
        if (!answer)
            answer.emplace(std::move(timeline));
    });
    return answer;
}

} // namespace tavrin
