/*
 * Declares five accessors, each returning a reference to one command's description for the command
 * line.
 */
#pragma once

#include "app/commands/command_line.hpp"

namespace tavrin::app {

const AppCommand& addCommand();
const AppCommand& listCommand();
const AppCommand& archiveCommand();
const AppCommand& removeCommand();
const AppCommand& publishCommand();

} // namespace tavrin::app
