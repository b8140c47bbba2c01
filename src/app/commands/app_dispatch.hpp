#pragma once

#include <span>
#include <string>

namespace tavrin::app {

// Runs `tavrin ARGUMENTS...` and answers the exit status.
int runTavrin(std::span<const std::string> arguments);

} // namespace tavrin::app
