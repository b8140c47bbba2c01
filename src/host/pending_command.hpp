#pragma once

#include "host/command.hpp"

namespace tavrin::host {

// `pending [--container DIR] [--json]` and `pending --remove ID...`: for the
// main application, lists the parked presses as the widget reads them, and
// removes those it has applied.
const Command& pendingCommand();

} // namespace tavrin::host
