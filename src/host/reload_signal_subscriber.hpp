#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tavrin::host {

// The window's end of the reload signal, on the session bus through GDBus: it
// owns the host name that `reload` counts, hands every ReloadTimelines from
// another connection to `onReload` on the main context, and sends the signal
// for a press made in this window so that the other hosts reload too. Without
// a session bus it says so once on stderr and the window keeps working.
class ReloadSignalSubscriber {
public:
    using ReloadHandler = std::function<void(std::string_view kind)>;

    explicit ReloadSignalSubscriber(ReloadHandler onReload);
    ~ReloadSignalSubscriber();
    ReloadSignalSubscriber(const ReloadSignalSubscriber&) = delete;
    ReloadSignalSubscriber& operator=(const ReloadSignalSubscriber&) = delete;

    // Safe from any thread.
    void broadcast(std::string_view kind) const;
    // Waits until every signal sent has left the process.
    void flush() const;

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace tavrin::host
