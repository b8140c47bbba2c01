#pragma once

#include <functional>
#include <glib.h>

namespace tavrin::app {

// Runs its action once a burst of pokes has settled: a file written in a few
// steps is one change.
class SettleTimer {
public:
    SettleTimer(guint milliseconds, std::function<void()> action);
    ~SettleTimer();
    SettleTimer(const SettleTimer&) = delete;
    SettleTimer& operator=(const SettleTimer&) = delete;

    // Starts the wait again from now.
    void poke();

private:
    static gboolean settled(gpointer data);

    guint m_milliseconds;
    std::function<void()> m_action;
    guint m_source = 0;
};

} // namespace tavrin::app
