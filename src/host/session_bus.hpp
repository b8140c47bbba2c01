#pragma once

namespace tavrin::host {

// Where no session bus can be found (no DBUS_SESSION_BUS_ADDRESS, no socket at
// $XDG_RUNTIME_DIR/bus), GLib and libdbus would start one through dbus-launch,
// and its daemon would outlive the widget. This makes every session bus
// connection of this process fail at once instead, and says once what the
// widget does without one. Call before GTK starts. True when it did so.
bool preventSessionBusAutolaunch();

// Whether preventSessionBusAutolaunch() changed the environment; what the
// widget opens gets the environment as it was.
bool sessionBusAutolaunchPrevented();

// Whether someone owns `name` on the session bus now; false without a bus.
[[nodiscard]] bool sessionBusNameOwned(const char* name);

inline constexpr const char* sessionBusAddressVariable = "DBUS_SESSION_BUS_ADDRESS";

} // namespace tavrin::host
