/*
 * Measures a click stage by stage and formats the result as one line. Each stage on the main side
 * counts once and only after the one before it, so a reload without a press leaves no stamps; the
 * parking stamp comes from another thread and is therefore atomic.
 */
#include "host/click_trace.hpp"

#include <fmt/format.h>

namespace tavrin::host {

namespace {

double milliseconds(std::int64_t from, std::int64_t to)
{
    // A zero `from` means the stage was not stamped, and it counts as 0.0, as does a stage that
    // ends before it starts; 1000 to 3500 gives 2.5.
    return from && to >= from ? double(to - from) / 1000.0 : 0.0;
}

} // namespace

void ClickTrace::pressed(std::int64_t now)
{
    m_pressed = now;
    m_parked = 0;
    m_signalled = m_entryReady = m_laidOut = 0;
}

void ClickTrace::parked(std::int64_t now)
{
    std::int64_t none = 0;
    m_parked.compare_exchange_strong(none, now);
}

void ClickTrace::signalled(std::int64_t now)
{
    if (m_pressed && !m_signalled)
        m_signalled = now;
}

void ClickTrace::entryReady(std::int64_t now)
{
    if (m_pressed && m_signalled && !m_entryReady)
        m_entryReady = now;
}

void ClickTrace::laidOut(std::int64_t now)
{
    if (m_pressed && m_entryReady && !m_laidOut)
        m_laidOut = now;
}

std::optional<std::string> ClickTrace::presented(std::int64_t now, std::int64_t paintMicroseconds)
{
    if (!m_pressed || !m_laidOut)
        return std::nullopt;
    const std::int64_t parkedAt = m_parked.load();
    const double paint = double(paintMicroseconds) / 1000.0;
    auto line = fmt::format(
        "click-to-repaint {:.3f} ms (park {:.3f}, signal {:.3f}, timeline {:.3f}, layout {:.3f}, "
        "paint {:.3f}, present {:.3f})",
        milliseconds(*m_pressed, now), milliseconds(*m_pressed, parkedAt),
        milliseconds(parkedAt, m_signalled), milliseconds(m_signalled, m_entryReady),
        milliseconds(m_entryReady, m_laidOut), paint,
        std::max(0.0, milliseconds(m_laidOut, now) - paint));
    m_pressed.reset();
    return line;
}

} // namespace tavrin::host
