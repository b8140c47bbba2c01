#pragma once

#include "core/foundation/date.hpp"

#include <cstdint>

namespace tavrin::app {

// Day numbers: the local calendar date a day begins on, counted in days from
// 1970-01-01 (which is day 0). A day begins at `dayStartHour`:00 local time
// (0 for midnight, up to 23); a start that a daylight-saving change skips
// moves to the first instant after the gap. The time zone is read afresh on
// every call, so a change of zone takes effect at once.
inline constexpr int latestDayStartHour = 23;

class DayClock {
public:
    explicit DayClock(int dayStartHour = 0)
        : m_dayStartHour(dayStartHour)
    {
    }

    int dayStartHour() const { return m_dayStartHour; }

    // The day that `instant` lies in.
    std::int64_t dayOf(Date instant) const;
    // The first instant of `day`.
    Date startOf(std::int64_t day) const;

private:
    int m_dayStartHour;
};

} // namespace tavrin::app
