#pragma once

#include <span>
#include <string>

namespace tavrin::app {

// The window's program: `tavrin open`'s arguments, parsed as that command
// parses them. One window per session: a second start hands its URL to the
// first over the session bus, which comes forward, and exits.
int runWindowApplication(std::span<const std::string> arguments);

} // namespace tavrin::app
