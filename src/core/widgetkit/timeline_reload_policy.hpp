#pragma once

#include "core/foundation/date.hpp"

#include <optional>

namespace tavrin {

// When the host asks the provider for the next timeline by itself.
class TimelineReloadPolicy {
public:
    static TimelineReloadPolicy after(Date date) { return TimelineReloadPolicy{date}; }
    static TimelineReloadPolicy never() { return TimelineReloadPolicy{std::nullopt}; }

    // The instant of the next request; none for `never`, which waits for an outside reload.
    const std::optional<Date>& reloadDate() const { return m_date; }

    friend bool operator==(const TimelineReloadPolicy&, const TimelineReloadPolicy&) = default;

private:
    explicit TimelineReloadPolicy(std::optional<Date> date)
        : m_date(date)
    {
    }

    std::optional<Date> m_date;
};

} // namespace tavrin
