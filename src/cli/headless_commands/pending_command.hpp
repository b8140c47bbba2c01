#pragma once

#include "cli/framework/command.hpp"

namespace tavrin::cli {

// `pending [--container DIR] [--json]` and `pending --remove ID...`: for the
// main application, lists the parked presses as the widget reads them, and
// removes those it has applied.
const Command& pendingCommand();

} // namespace tavrin::cli
