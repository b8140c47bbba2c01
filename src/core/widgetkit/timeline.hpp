/*
 * Pairs a list of dated entries with the policy for the next request; the concept accepts any
 * copyable type whose date member converts to Date.
 */
#pragma once

#include "core/foundation/date.hpp"
#include "core/widgetkit/timeline_reload_policy.hpp"

#include <concepts>
#include <vector>

namespace tavrin {

// What the host renders: anything dated.
template <class Entry>
concept TimelineEntry = std::copy_constructible<Entry> && requires(const Entry& entry)
{
    {
        entry.date
        } -> std::convertible_to<Date>;
};

template <TimelineEntry Entry> struct Timeline {
    std::vector<Entry> entries;
    TimelineReloadPolicy policy = TimelineReloadPolicy::never();
};

} // namespace tavrin
