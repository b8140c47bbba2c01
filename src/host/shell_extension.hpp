#pragma once

#include "core/foundation/result.hpp"
#include "host/widget_surface.hpp"

#include <glib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavrin::host {

// The GNOME Shell companion extension (src/host/shell-extension) on the
// session bus. GNOME lets no client put itself below the others or say where
// it goes, so there the shell starts the host and keeps its window; a host
// the shell started knows it by the token in its environment.
inline constexpr const char* shellExtensionService = "app.tavrin.Tavrin.Widget.Shell";
inline constexpr const char* shellExtensionPath = "/app/tavrin/Tavrin/Widget/Shell";
inline constexpr const char* shellTokenVariable = "TAVRIN_SHELL_TOKEN";
inline constexpr const char* shellExtensionUuid = "desktop-widget@tavrin.app";

// The token of a host the shell started, or empty.
[[nodiscard]] std::string shellToken();

// Whether the extension listens on the session bus.
[[nodiscard]] bool shellExtensionListening();

// Asks the extension to start the host with `arguments` (those after "host").
[[nodiscard]] Result<void, std::string>
startThroughShell(const std::vector<std::string>& arguments);

// A host's line to the extension: where its window should go, where a drag
// left it, and bringing it above the other windows when a user asks.
class ShellPlacement {
public:
    ShellPlacement(std::string token, std::function<void(ScreenPoint)> moved);
    ~ShellPlacement();
    ShellPlacement(const ShellPlacement&) = delete;
    ShellPlacement& operator=(const ShellPlacement&) = delete;

    void place(ScreenPoint point);
    // With the keyboard if `keyboard`; back below once the keyboard leaves.
    void bringForward(bool keyboard);
    void sendBack();

private:
    void call(const char* method, GVariant* parameters);

    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace tavrin::host
