#pragma once

#include "core/foundation/date.hpp"

#include <functional>

namespace tavrin::host {

// Calls `ring` once on the main context when the wall clock reaches a date:
// at that moment also after a suspend or a change of the clock, which a
// timer on the monotonic clock would miss or mistime, and without waking
// before it.
class WallClockAlarm {
public:
    explicit WallClockAlarm(std::function<void()> ring);
    ~WallClockAlarm();
    WallClockAlarm(const WallClockAlarm&) = delete;
    WallClockAlarm& operator=(const WallClockAlarm&) = delete;

    // Replaces any date set before; a date that has passed rings at once.
    void set(Date date);
    void cancel();
    bool isSet() const { return m_source != 0; }

private:
    struct Ringing;
    void arm();

    std::function<void()> m_ring;
    Date m_date{};
    int m_fd = -1;
    unsigned m_source = 0;
};

} // namespace tavrin::host
