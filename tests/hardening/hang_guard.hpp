#pragma once

#include <csignal>
#include <unistd.h>

namespace tavrin::testing {

// Ends the test process if the guarded scope runs past its limit, ten seconds
// unless given. It only catches hangs: every guarded scenario finishes well
// within its limit on a busy two-core machine, under the sanitizers too. A
// forked child does not inherit the alarm.
class HangGuard {
public:
    explicit HangGuard(unsigned limitSeconds = 10)
    {
        struct sigaction action {};
        action.sa_handler = &onAlarm;
        ::sigaction(SIGALRM, &action, &m_previous);
        ::alarm(limitSeconds);
    }
    ~HangGuard()
    {
        ::alarm(0);
        ::sigaction(SIGALRM, &m_previous, nullptr);
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    static void onAlarm(int)
    {
        static constexpr char message[] =
            "hang guard: the scenario did not finish within its time limit\n";
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, message, sizeof message - 1);
        ::_exit(124);
    }

    struct sigaction m_previous {};
};

} // namespace tavrin::testing
