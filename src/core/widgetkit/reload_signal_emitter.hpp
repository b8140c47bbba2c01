#pragma once

#include "core/foundation/platform_error.hpp"
#include "core/widgetkit/reload_signal.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace tavrin {

struct ReloadSignalOutcome {
    enum class Delivery {
        sent,
        // Without a session bus no host can be listening either.
        noSessionBus,
        refused,
    };

    Delivery delivery = Delivery::sent;
    // Hosts that held a host name on the bus when the signal went out.
    std::size_t listeningHosts = 0;
    // Why the bus was not reached, the signal refused or the hosts not counted.
    std::optional<PlatformError> error;

    friend bool operator==(const ReloadSignalOutcome&, const ReloadSignalOutcome&) = default;
};

// Broadcasts a reload of `kind` on the session bus through a connection of its
// own, so any thread may call it. Waits at most a few seconds for the bus.
ReloadSignalOutcome emitReloadSignal(std::string_view kind,
                                     const ReloadSignalAddress& address = reloadSignalAddress());

// The same as a `WidgetCenter` sink for a process that is no host itself: the
// request reaches the hosts on the bus, and one that reaches nobody is dropped,
// as the platform drops it.
void sendReloadSignal(std::string_view kind);

} // namespace tavrin
