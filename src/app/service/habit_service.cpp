#include "app/service/habit_service.hpp"

#include "app/service/change_watcher.hpp"
#include "core/foundation/retry_on_interrupt.hpp"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace tavrin::app {

namespace {

// A sync that failed (a container locked or unusable, a disk full) is tried
// again, at growing intervals so that a lasting fault does not keep waking.
constexpr int firstRetryMilliseconds = 1000;
constexpr int longestRetryMilliseconds = 60'000;
constexpr int waitForever = -1;

class Descriptor {
public:
    explicit Descriptor(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

sigset_t stopSignalSet()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&signals, signal);
    return signals;
}

// The signals that end the service arrive as reads, never as handlers.
Result<int> stopSignals()
{
    if (auto held = holdStopSignals(); !held)
        return tl::unexpected(held.error());
    const sigset_t signals = stopSignalSet();
    const int descriptor = ::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (descriptor < 0)
        return tl::unexpected(platformError(errno));
    return descriptor;
}

// Wakes at the instant on the real clock, and early when the clock is set,
// since a day's start is a wall-clock time.
void armAt(int timer, Date instant)
{
    const auto since = instant.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    itimerspec when{};
    when.it_value.tv_sec = seconds.count();
    when.it_value.tv_nsec =
        std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count();
    if (when.it_value.tv_sec <= 0 && when.it_value.tv_nsec <= 0)
        when.it_value.tv_nsec = 1; // zero would disarm it
    ::timerfd_settime(timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
}

void drain(int descriptor)
{
    std::array<char, sizeof(signalfd_siginfo)> buffer;
    while (retryOnInterrupt([&] { return ::read(descriptor, buffer.data(), buffer.size()); }) > 0) {
    }
}

} // namespace

Result<void> holdStopSignals()
{
    const sigset_t signals = stopSignalSet();
    if (::sigprocmask(SIG_BLOCK, &signals, nullptr) != 0)
        return tl::unexpected(platformError(errno));
    return {};
}

Result<void> serveHabits(HabitStore& store, const FileManager& fileManager,
                         const WeekdayInitials& initials, const ServiceSettings& settings)
{
    auto signals = stopSignals();
    if (!signals)
        return tl::unexpected(signals.error());
    const Descriptor signalDescriptor(*signals);
    const Descriptor timer(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC));
    if (timer.get() < 0)
        return tl::unexpected(platformError(errno));
    auto watcher = ChangeWatcher::create(settings.container, settings.zoneFile);
    if (!watcher)
        return tl::unexpected(watcher.error());

    int retryMilliseconds = waitForever;
    auto sync = [&] {
        const Date now = currentDate() + settings.clockOffset;
        auto synced = synchronize(store, fileManager, now, initials, settings.validityGrace);
        if (settings.onSync)
            settings.onSync(synced);
        retryMilliseconds = synced
                                ? waitForever
                                : (retryMilliseconds == waitForever
                                       ? firstRetryMilliseconds
                                       : std::min(2 * retryMilliseconds, longestRetryMilliseconds));
        if (synced)
            armAt(timer.get(), synced->nextDayStart - settings.clockOffset);
        // The first publish may have made the container.
        watcher->watch();
    };
    sync();
    for (;;) {
        std::array<pollfd, 3> waits{pollfd{signalDescriptor.get(), POLLIN, 0},
                                    pollfd{timer.get(), POLLIN, 0},
                                    pollfd{watcher->descriptor(), POLLIN, 0}};
        const int ready = ::poll(waits.data(), waits.size(), retryMilliseconds);
        if (ready < 0 && errno != EINTR)
            return tl::unexpected(platformError(errno));
        if (waits[0].revents & POLLIN)
            return {};
        bool due = ready == 0;
        if (waits[1].revents & POLLIN) {
            // ECANCELED: the clock was set, so the day may have changed too.
            drain(timer.get());
            due = true;
        }
        if (waits[2].revents & POLLIN) {
            const Changes changes = watcher->readEvents();
            if (changes.zone)
                tzset(); // the day's start moves with the zone
            due = due || changes.presses || changes.zone;
        }
        if (due)
            sync();
    }
}

} // namespace tavrin::app
