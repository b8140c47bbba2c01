#pragma once

#include "core/foundation/result.hpp"

#include <functional>
#include <string>

#include <glib.h>

namespace tavrin::host {

// Whether GNOME Shell runs on this session bus: only there is the companion
// extension worth offering.
[[nodiscard]] bool gnomeShellRunning();

// Asks GNOME Shell to enable the companion extension; `done` is called once,
// on the main context, with the shell's answer. A shell that has not seen the
// extension yet (installed during this session) knows it after the next login.
void enableShellExtension(std::function<void(Result<void, std::string>)> done);

// Calls `listening` when the companion extension starts listening on the bus,
// however it was enabled: by the menu, a command or the desktop's settings.
class ShellExtensionWatch {
public:
    explicit ShellExtensionWatch(std::function<void()> listening);
    ~ShellExtensionWatch();
    ShellExtensionWatch(const ShellExtensionWatch&) = delete;
    ShellExtensionWatch& operator=(const ShellExtensionWatch&) = delete;

private:
    std::function<void()> m_listening;
    guint m_watch = 0;
};

} // namespace tavrin::host
