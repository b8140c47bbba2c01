#pragma once

#include "core/foundation/result.hpp"
#include "core/widgetkit/reload_signal.hpp"

#include <cstddef>
#include <string_view>

namespace tavrin {

// A reload signal that left for the bus.
struct ReloadSent {
    // Hosts that held a host name on the bus when the signal went out, or why
    // they could not be counted.
    Result<std::size_t> listeningHosts;

    friend bool operator==(const ReloadSent&, const ReloadSent&) = default;
};

// Why no reload signal left.
struct ReloadFailure {
    enum class Kind {
        // Without a session bus no host can be listening either.
        noSessionBus,
        refused,
    };

    Kind kind = Kind::refused;
    PlatformError error;

    friend bool operator==(const ReloadFailure&, const ReloadFailure&) = default;
};

// Broadcasts a reload of `kind` on the session bus through a connection of its
// own, so any thread may call it. Waits at most a few seconds for the bus.
Result<ReloadSent, ReloadFailure>
emitReloadSignal(std::string_view kind, const ReloadSignalAddress& address = reloadSignalAddress());

// The same as a `WidgetCenter` sink for a process that is no host itself: the
// request reaches the hosts on the bus, and one that reaches nobody is dropped,
// as the platform drops it.
void sendReloadSignal(std::string_view kind);

} // namespace tavrin
