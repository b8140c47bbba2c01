#pragma once

#include "app/commands/command_line.hpp"

#include <string_view>

namespace tavrin::app {

// The URL the widget opens, whose handler this command is.
inline constexpr std::string_view openURL = "tavrin://open";

// Whether `text` is the URL the widget opens: the scheme in any case, with or
// without a closing "/".
bool isOpenURL(std::string_view text);

// `tavrin open [URL]`: the window, run by a program of its own so that this
// command line loads no windowing library.
const AppCommand& openCommand();

} // namespace tavrin::app
