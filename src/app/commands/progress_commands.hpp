/*
 * Declares the commands that show a day's habits or change one habit's progress.
 */
#pragma once

#include "app/commands/command_line.hpp"

namespace tavrin::app {

const AppCommand& todayCommand();
const AppCommand& doneCommand();
const AppCommand& undoCommand();
const AppCommand& skipCommand();
const AppCommand& slipCommand();
const AppCommand& pressCommand();

} // namespace tavrin::app
