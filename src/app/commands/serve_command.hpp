/*
 * Declares the command that runs the widget's service.
 */
#pragma once

#include "app/commands/command_line.hpp"

namespace tavrin::app {

const AppCommand& serveCommand();

} // namespace tavrin::app
