#pragma once

#include "cli/framework/command.hpp"

namespace tavrin::host {

// `host [--family F] [--appearance auto|light|dark] [--scale S] [--container DIR]
// [--no-watch] [--trace]`: the live widget on the desktop.
const cli::Command& hostCommand();

} // namespace tavrin::host
