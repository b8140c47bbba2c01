#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tavrin::host {

// Runs the bundle's "libexec/`program`" in place of this process with the
// given arguments. Each executable links only the libraries its commands
// need: tavrin-widget none for drawing, windowing or locales,
// tavrin-widget-ui none for windowing. Returns only on failure.
int forwardTo(std::string_view program, std::span<const std::string> arguments);

// The commands that draw, in "libexec/tavrin-widget-ui".
int forwardToUserInterface(std::span<const std::string> arguments);

} // namespace tavrin::host
