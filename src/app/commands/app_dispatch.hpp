#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tavrin::app {

// Runs `tavrin ARGUMENTS...` and answers the exit status; `--version` prints
// `version`.
int runTavrin(std::span<const std::string> arguments, std::string_view version);

} // namespace tavrin::app
