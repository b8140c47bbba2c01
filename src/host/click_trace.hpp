#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace tavrin::host {

// Where the time from a click to its repainted frame goes (`--trace`), in
// microseconds of the monotonic clock: the press parked on disk (off the main
// thread), the reload reaching the main context, the timeline's entry, its
// layout, the painting, and the frame reaching the screen.
class ClickTrace {
public:
    void pressed(std::int64_t now);
    // From the parking thread.
    void parked(std::int64_t now);
    void signalled(std::int64_t now);
    void entryReady(std::int64_t now);
    void laidOut(std::int64_t now);
    // After the frame that shows the press: one line, and the trace starts over.
    std::optional<std::string> presented(std::int64_t now, std::int64_t paintMicroseconds);

private:
    std::optional<std::int64_t> m_pressed;
    std::atomic<std::int64_t> m_parked{0};
    std::int64_t m_signalled = 0;
    std::int64_t m_entryReady = 0;
    std::int64_t m_laidOut = 0;
};

} // namespace tavrin::host
