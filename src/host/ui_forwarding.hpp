#pragma once

#include <span>
#include <string>

namespace tavrin::host {

// Runs the bundle's "libexec/tavrin-widget-ui" in place of this process with
// the same arguments: the commands that draw live there, so this executable
// links no drawing, windowing or locale library. Returns only on failure.
int forwardToUserInterface(std::span<const std::string> arguments);

} // namespace tavrin::host
