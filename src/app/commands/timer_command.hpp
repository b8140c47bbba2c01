#pragma once

#include "app/commands/command_line.hpp"

namespace tavrin::app {

const AppCommand& timerCommand();

} // namespace tavrin::app
