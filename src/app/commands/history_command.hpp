/*
 * Declares the accessor for the command that prints habits' days.
 */
#pragma once

#include "app/commands/command_line.hpp"

namespace tavrin::app {

const AppCommand& historyCommand();

} // namespace tavrin::app
