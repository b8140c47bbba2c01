#pragma once

#include "cli/framework/command.hpp"

namespace tavrin::cli {

// `sync [--container DIR] FILE|- [ID...]`: for the main application, publishes
// a snapshot and removes the presses it includes as one step for a widget
// that reads, then asks the widget to reload.
const Command& syncCommand();

} // namespace tavrin::cli
