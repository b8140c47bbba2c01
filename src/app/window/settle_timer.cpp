/*
 * Debounces with a single GLib timeout that each poke replaces, so the action runs from the main
 * loop.
 */
#include "app/window/settle_timer.hpp"

namespace tavrin::app {

SettleTimer::SettleTimer(guint milliseconds, std::function<void()> action)
    : m_milliseconds(milliseconds)
    , m_action(std::move(action))
{
}

SettleTimer::~SettleTimer()
{
    // A pending timeout would otherwise fire on a destroyed timer.
    if (m_source)
        g_source_remove(m_source);
}

void SettleTimer::poke()
{
    if (m_source)
        g_source_remove(m_source);
    m_source = g_timeout_add(m_milliseconds, settled, this);
}

gboolean SettleTimer::settled(gpointer data)
{
    auto* self = static_cast<SettleTimer*>(data);
    // Cleared before the action, so that a poke from inside it starts a new timeout.
    self->m_source = 0;
    self->m_action();
    return G_SOURCE_REMOVE;
}

} // namespace tavrin::app
