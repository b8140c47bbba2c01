/*
 * Rings a callback from the GLib main loop through a timerfd on the realtime clock. set stores the
 * date, arms the descriptor and adds a watch; once it is readable, onReadable either arms it again
 * after a clock change or drops the watch and rings. The descriptor is made by the first set and
 * reused until destruction.
 */
#include "host/wall_clock_alarm.hpp"

#include "core/foundation/retry_on_interrupt.hpp"

#include <glib-unix.h>
#include <glib.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tavrin::host {

struct WallClockAlarm::Ringing {
    static gboolean onReadable(gint fd, GIOCondition, gpointer data)
    {
        auto* self = static_cast<WallClockAlarm*>(data);
        std::uint64_t expirations = 0;
        const auto count =
            retryOnInterrupt([&] { return read(fd, &expirations, sizeof expirations); });
        // A change of the clock ends the read with ECANCELED, not with an expiry. The date is
        // armed again from m_date and the watch stays; if the new time is already past it, the
        // timer expires at once.
        if (count < 0 && errno == ECANCELED) {
            self->arm();
            return G_SOURCE_CONTINUE;
        }
        if (count < 0)
            return G_SOURCE_CONTINUE;
        // Cleared before the ring, which may call set() again: with the old id still here, set
        // would add no watch, and G_SOURCE_REMOVE would then drop the only one.
        self->m_source = 0;
        self->m_ring();
        return G_SOURCE_REMOVE;
    }
};

WallClockAlarm::WallClockAlarm(std::function<void()> ring)
    : m_ring(std::move(ring))
{
}

WallClockAlarm::~WallClockAlarm()
{
    // The watch has to go before the descriptor it polls is closed.
    cancel();
    if (m_fd >= 0)
        close(m_fd);
}

void WallClockAlarm::set(Date date)
{
    if (m_fd < 0) {
        m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_fd < 0) {
            std::fprintf(stderr, "tavrin-widget host: cannot make a wall-clock timer: %s\n",
                         std::strerror(errno));
            return;
        }
    }
    m_date = date;
    arm();
    if (m_source == 0)
        m_source = g_unix_fd_add(m_fd, G_IO_IN, &Ringing::onReadable, this);
}

void WallClockAlarm::arm()
{
    const auto sinceEpoch = m_date.time_since_epoch();
    // floor keeps the remainder within 0 to 999999999 ns, as tv_nsec requires, even before the
    // epoch: -0.25 s splits into -1 s and 750000000 ns.
    auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds);
    itimerspec when{};
    // The timer takes no date before the epoch, and a zero value would
    // disarm it: a date that long past rings at once all the same.
    if (seconds.count() > 0) {
        when.it_value.tv_sec = static_cast<time_t>(seconds.count());
        when.it_value.tv_nsec = static_cast<long>(nanoseconds.count());
    } else {
        when.it_value.tv_nsec = 1;
    }
    // Cancelled on a change of the clock, so that the date is measured
    // again against the new time.
    if (timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0)
        std::fprintf(stderr, "tavrin-widget host: cannot set the wall-clock timer: %s\n",
                     std::strerror(errno));
}

void WallClockAlarm::cancel()
{
    if (m_source != 0)
        g_source_remove(m_source);
    m_source = 0;
    if (m_fd >= 0) {
        const itimerspec disarmed{};
        (void)timerfd_settime(m_fd, 0, &disarmed, nullptr);
    }
}

} // namespace tavrin::host
