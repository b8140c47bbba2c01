/*
 * Declares the commands that export the store and import it again.
 */
#pragma once

#include "app/commands/command_line.hpp"

namespace tavrin::app {

const AppCommand& exportCommand();
const AppCommand& importCommand();

} // namespace tavrin::app
